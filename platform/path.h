#pragma once
// The file system seen the DOS way: drive C: is "/", "C:\home\ann" is "/home/ann"; other
// drive letters can be mapped to directories. Each drive keeps its own current directory.
#include "platform/types.h"
#include <optional>
#include <string>
#include <vector>

namespace platform {
// Current drive, 1 = A.
int16_t currentDrive();
// Selects the drive by number (1 = A); a number that names no drive changes nothing.
// Returns the number of drives (as DOS does).
int16_t selectDrive(int16_t number);
// Makes the path the current directory of the drive it names (or of the current drive);
// 0, or -1 for a missing directory. Does not change the current drive.
int16_t setCurrentDirectory(const char* path);
// "C:\path" of the current drive: letter, colon, backslash, path; at most `size` bytes with
// the terminator. Returns 0, or -1 when it does not fit.
int16_t currentDirectory(char* buffer, uint16_t size);
// Maps a drive letter to a host directory ("" removes the mapping; C: cannot be removed).
void mapDrive(char letter, const std::string& hostDirectory);
// Turns a DOS path (absolute, drive-relative or relative) into a host path.
std::string hostPath(const char* dosPath);
// Turns a host directory into its DOS form on drive C: or a mapped drive.
std::string dosPath(const std::string& hostPath);
// The DOS path under which the file a DOS path names is found, whatever the case of its last
// element, as DOS finds files copied from a FAT disk: the path itself when that name is there or
// when nothing matches (so a file made under it is the only one of that name); the directory
// part with the one name that differs from it only in ASCII case; nothing when several names
// differ from it only in case and none is exactly it.
std::optional<std::string> nameAsFound(const char* dosPath);
// The names in a directory named the DOS way ("." and ".." left out); empty when it cannot be
// read.
std::vector<std::string> namesInDirectory(const char* dosDirectory);
// Makes the DOS state follow the process's working directory (drive C:), as at start-up.
void resetDrives();
} // namespace platform
