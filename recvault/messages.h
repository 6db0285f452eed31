#pragma once
// The library's message texts, each written once: the library shows them for its own failures,
// and the program's store for the steps it takes itself beside the library's.
namespace recvault {

inline constexpr const char* kCreateError = "Error when creating file.";
inline constexpr const char* kDeleteError = "Error when deleting file.";
inline constexpr const char* kOpenError = "Error when opening file!?";
inline constexpr const char* kCloseError = "Error when closing file.";
inline constexpr const char* kReadError = "Error when reading file.";
inline constexpr const char* kWriteError = "Error when writing file.";
inline constexpr const char* kPositionError = "Error when positioning in file.";
inline constexpr const char* kDirectoryError = "Error when moving to a new directory.";
inline constexpr const char* kReplaceQuestion = "The file exist. Delete and create?";

} // namespace recvault
