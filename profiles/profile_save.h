#pragma once
// Saving and reading profiles: the file-name counter in the INI file, Save as and Save, and
// the writing and reading of one profile file.
#include "profiles/profile_index.h"
#include <cstdint>
#include <string>

// The number of the last profile file name handed out; only grows.
extern int32_t profileFileCounter;

// Reads the counter from key "Unique" of section "TARVELIN" in iniPath (at most six
// characters; missing, negative or not a number counts as 0). Start-up only. An INI file in
// another case (from a FAT disk) is found, and iniPath takes its name.
void loadFileCounter();
// The next profile file name "PWnnnnnn.QRL" above the counter whose number is free: no file of
// that name in any case in the current directory, and no index entry (marked ones included)
// naming it in any case. The counter moves to its number and is stored in the INI file at once
// (a failed store is told, and the name still handed out). An empty name, after the user has
// been told, when every number up to 999999 is taken (the counter is then stored as 999999) or
// when the index cannot be read.
std::string nextProfileFileName();
// Saves the current profile under a new name: a new profile file and a new index entry. Only
// when both were written whole: caption "Quorrel - " + name, isDirty 0, isNew 0, indexRecord
// the new entry's number, and 1 is returned. Otherwise nothing is appended, the document stays
// as it was (new and unsaved), and 0 is returned. profileName is left to the caller.
int16_t saveProfileAs(const char* name);
// Rewrites the profile file of entry n. When the file was written whole: caption
// "Quorrel - " + the entry's name, isDirty 0, result 1; otherwise the document stays unsaved
// and the result is 0. The index is not touched.
int16_t saveProfile(int32_t n);

// Writes the current profile under a temporary name beside the file, flushes it and renames it
// into the file's place in one step: the file is the old one or the new one, never a piece.
// With replace 0 the name is first reserved with an empty file that must be new (an existing
// file of that name is left alone and the save fails), and the new file is renamed over it: no
// hard link and no rename that refuses to replace is needed. 1 when the
// new file is in place; 0 after the failure was shown, with the old file as it was and no
// temporary file left. A link or special file in the file's place is refused.
int16_t writeProfileFile(const char* fileName, int16_t replace);
// Reads the file into the current profile: 1 when loaded. 0 when it could not be opened
// (RECVAULT told the user) or is damaged (one message of the store's own); the current
// profile then stays as it was.
int16_t readProfileFile(const char* fileName);
