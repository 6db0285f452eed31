#pragma once
// The messages of the profile store. All file work goes through RECVAULT, which reports its own
// failures; the store adds messages of its own only for a damaged file, a write cut short, an
// index held by another copy and a full store, and shows the library's texts for the steps it
// takes itself beside the library (the flushes, the rename of a saved file into its place, an
// index entry that is not there).
#include "recvault/messages.h"

// The message shown, once, when a profile file cannot be used.
inline constexpr const char* damagedProfileMessage =
    "The password-profile file is damaged and cannot be opened.";

// Shown when a write stored fewer bytes than asked for, which RECVAULT does not report.
inline constexpr const char* shortWriteMessage =
    "The password-profile could not be written whole and is not saved. The disk may be full.";

// The library's texts, shown by the store for the steps it takes itself (the flushes, the
// rename of a saved file into its place, an index entry that is not there).
inline constexpr const char* writeErrorMessage = recvault::kWriteError;
inline constexpr const char* createErrorMessage = recvault::kCreateError;
inline constexpr const char* readErrorMessage = recvault::kReadError;
inline constexpr const char* openErrorMessage = recvault::kOpenError;
inline constexpr const char* deleteErrorMessage = recvault::kDeleteError;

// Shown when another copy of the program holds the index's lock longer than a change waits.
inline constexpr const char* indexBusyMessage =
    "The password-profiles are in use by another copy of the program. Try again.";

// Shown by Save as when every file number up to 999999 is taken.
inline constexpr const char* tooManyProfilesMessage = "Too many stored password-profiles.";

// Shows a store message in a box owned by the main window: MB_OK | MB_ICONEXCLAMATION,
// caption appCaption.
void showStoreMessage(const char* text);
