#pragma once
// The profile index PWINDEX.INS in the program directory: making it at start-up, listing,
// reading and marking its entries under its lock, and the leftovers the store clears there.
#include "profiles/profile_format.h"
#include "profiles/store_messages.h"
#include <functional>
#include <optional>
#include <string>

#include "platform/types.h"

// Creates an empty PWINDEX.INS in programDirectory when there is none, so that a first Save as
// works in a fresh directory. Called at start-up, after loadFileCounter. An index that is there,
// or that another copy makes meanwhile, is never replaced or emptied, and nothing is asked; a
// check that fails is told ("Error when opening file!?") and the index left alone. 1 when the
// index exists afterwards, 0 when it does not or cannot be known to.
int16_t ensureProfileIndex();
// The name under which the current directory holds the store's file `name`, whatever its case,
// as DOS finds the files of a FAT disk: the one name that differs from it only in case, else the
// name itself. Empty, after `refusal` has been shown, when several names differ from it only in
// case and none is exactly it.
std::optional<std::string> storeFileName(const char* name, const char* refusal);

// Reads the open index from its start in blocks of whole records, handing each record (and a
// last piece of 34 bytes or more, filled up with zeros) with its number to `visit` until `visit`
// returns false: the whole file passes through a buffer of fixed size. False after a read
// failure, which RECVAULT has told.
bool readIndexRecords(int16_t handle,
                      const std::function<bool(int32_t, const ProfileIndexRecord&)>& visit);

// Appends one line per index record (marked ones as empty lines) to the list box, in file
// order, with LB_INSERTSTRING at -1: the first listableEntries records, as the list can address
// no more.
void fillProfileList(HWND dialog, int16_t listId);
// The entry a list line or the document stands for: its name, and its file name when known.
struct ExpectedEntry {
    std::string name;
    std::string fileName; // empty: not known, the name alone is checked
};
// The file name of the entry shown on a line of the last list filled (empty when that line was
// not listed or names no profile file).
std::string listedFileName(int32_t line);
// What readIndexEntry achieved.
struct IndexEntryResult {
    bool read = false;        // the entry is there and names a profile file
    bool told = false;        // a failure has been shown to the user
    bool markWritten = false; // mark 1: the mark went in (the entry no longer lists)
    bool marked = false;      // mark 1: the mark went in and reached the disk
    bool changed = false;     // the entry there is not the one expected (it was told)
};
// Copies entry n's name (at most 30 characters) and file name into the buffers; both stay
// empty when the entry cannot be read. A file name not of the profile-file form reads as
// empty. With mark 1 the entry is marked deleted (only its first byte changes) under the
// index's lock and the index flushed to disk; without it the index is opened for reading only.
// With `expected`, an entry at n that is not the expected one (another copy of the program
// changed the index) is refused with "Error when reading file.": the buffers stay empty and
// nothing is marked.
IndexEntryResult readIndexEntry(int32_t n, char* nameBuffer, char* fileNameBuffer, uint16_t mark,
                                const ExpectedEntry* expected = nullptr);

// Marks entry n deleted as readIndexEntry does with mark 1 (`expected` checked), then
// removes its profile file, once the mark is on disk, unless another live entry names the same
// file in any case; and clears the store's leftovers. All of it under the index's lock.
IndexEntryResult deleteIndexEntry(int32_t n, const ExpectedEntry& expected);
// Whether a live entry other than n names the file, in any case, in the open index (read from
// its start); true too when the index cannot be read, so that the file is kept.
bool fileNamedByAnotherEntry(int16_t handle, int32_t n, const char* fileName);
// Removes what saves cut off by a crash leave in the current directory: the store's temporary
// files (PWnnnnnn.TMP, any case) and empty profile files that no entry of the open index names
// (a name reserved by a Save as that never got its file). Profile files with bytes in them stay,
// named or not: one may be someone's only copy. Only while the index's lock is held, where no
// save of another copy is under way; links and anything but regular files are left alone.
void clearStoreLeftovers(int16_t handle);

// Opens the index (found whatever its case) in the mode given and takes its lock, which every
// change of the index holds, so that copies of the program sharing the folder never write over
// each other: the handle, whose close ends the lock, or -1 after the user has been told why.
int16_t openLockedIndex(int16_t mode);
// How long a change of the index waits for another copy's lock before it gives up.
inline constexpr int32_t indexLockWait = 5000; // milliseconds
