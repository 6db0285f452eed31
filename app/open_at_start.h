#pragma once
// "Open the last profile at start": at start-up, after the new profile of the original start,
// the profile last opened or saved is opened as Open opens it, when the user chose so and its
// index entry and file are there and readable. Otherwise start-up stays as it was, without a
// message: a missing or damaged profile is no failure of the start.
#include "profiles/profile_store.h"

#include <optional>
#include <string>

// The index entry whose file is `fileName` (a live one, of the profile-file form), with its
// number, when the index in the program directory can be read and holds one and the file can
// be read whole as a profile. Reads quietly: no message for anything missing.
struct FoundEntry {
    int32_t number;
    ExpectedEntry entry;
};
std::optional<FoundEntry> findOpenableEntry(const std::string& fileName);
// At the end of WM_CREATE.
void openLastProfileAtStart();
