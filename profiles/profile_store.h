#pragma once
// The profile store: profile files PWnnnnnn.QRL listed by the index PWINDEX.INS in the program
// directory, and the file-name counter in the INI file. All file work goes through RECVAULT,
// which reports its own failures; the store adds messages of its own only for a damaged file
// and for a write cut short, which RECVAULT does not report.
#include "generator/rules/password_profile.h"
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/types.h"

// Names of the store's files, used without a directory after CHANGEDIR(programDirectory).
inline constexpr const char* profileIndexName = "PWINDEX.INS";
inline constexpr const char* iniSection = "TARVELIN";
inline constexpr const char* iniCounterKey = "Unique";

// A profile file is seven records of 256 bytes.
inline constexpr uint16_t profileRecordSize = 256;
inline constexpr uint16_t profileRecordCount = 7;
inline constexpr uint16_t profileFileSize = profileRecordSize * profileRecordCount; // 1792

// One entry of PWINDEX.INS: 44 bytes, no padding. A first byte of 0 marks it deleted.
struct ProfileIndexRecord {
    std::array<char, 31> entryName; // at most 30 characters and a zero
    std::array<char, 13> fileName;  // "PW" + six digits + ".QRL" and a zero
};
static_assert(sizeof(ProfileIndexRecord) == 44);
inline constexpr uint16_t indexRecordSize = 44;
// The list dialogs name their lines by a signed 16-bit line number, so they can address the
// records 0 to 32767 only: the lists show no more, and Save as does not grow the index beyond.
inline constexpr int32_t listableEntries = 32768;

// The message shown, once, when a profile file cannot be used.
inline constexpr const char* damagedProfileMessage =
    "The password-profile file is damaged and cannot be opened.";

// Shown when a write stored fewer bytes than asked for, which RECVAULT does not report.
inline constexpr const char* shortWriteMessage =
    "The password-profile could not be written whole and is not saved. The disk may be full.";

// The library's texts, shown by the store for the steps it takes itself (the flushes, the
// rename of a saved file into its place, an index entry that is not there).
inline constexpr const char* writeErrorMessage = "Error when writing file.";
inline constexpr const char* createErrorMessage = "Error when creating file.";
inline constexpr const char* readErrorMessage = "Error when reading file.";
inline constexpr const char* openErrorMessage = "Error when opening file!?";
inline constexpr const char* deleteErrorMessage = "Error when deleting file.";

// Shown when another copy of the program holds the index's lock longer than a change waits.
inline constexpr const char* indexBusyMessage =
    "The password-profiles are in use by another copy of the program. Try again.";

// Shown by Save as when every file number up to 999999 is taken.
inline constexpr const char* tooManyProfilesMessage = "Too many stored password-profiles.";

// Shows a store message in a box owned by the main window: MB_OK | MB_ICONEXCLAMATION,
// caption appCaption.
void showStoreMessage(const char* text);

// The number of the last profile file name handed out; only grows.
extern int32_t profileFileCounter;

// Reads the counter from key "Unique" of section "TARVELIN" in iniPath (at most six
// characters; missing, negative or not a number counts as 0). Start-up only. An INI file in
// another case (from a FAT disk) is found, and iniPath takes its name.
void loadFileCounter();
// Creates an empty PWINDEX.INS in programDirectory when there is none, so that a first Save as
// works in a fresh directory. Called at start-up, after loadFileCounter. 1 when the index
// exists afterwards, 0 when it does not.
int16_t ensureProfileIndex();
// The next profile file name "PWnnnnnn.QRL" above the counter whose number is free: no file of
// that name in any case in the current directory, and no index entry (marked ones included)
// naming it in any case. The counter moves to its number and is stored in the INI file at once
// (a failed store is told, and the name still handed out). An empty name, after the user has
// been told, when every number up to 999999 is taken (the counter is then stored as 999999) or
// when the index cannot be read.
std::string nextProfileFileName();
// True for a name of the form "PW" + six digits + ".QRL" (capitals as written).
bool isProfileFileName(std::string_view name);
// The number of a name of that form in any case ("pw000042.qrl" gives 42); -1 for any other name.
int32_t profileFileNumber(std::string_view name);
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
// Copies entry n's name (at most 30 characters) and file name into the buffers; both stay
// empty when the entry cannot be read. A file name not of the profile-file form reads as
// empty. With mark 1 the entry is marked deleted (only its first byte changes) and the index
// flushed to disk; without it the index is opened for reading only.
void readIndexEntry(int32_t n, char* nameBuffer, char* fileNameBuffer, uint16_t mark);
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
// With `expected`, an entry at n that is not the expected one (another copy of the program
// changed the index) is refused with "Error when reading file.": the buffers stay empty and
// nothing is marked. A mark is made under the index's lock.
IndexEntryResult readIndexEntryResult(int32_t n, char* nameBuffer, char* fileNameBuffer,
                                      uint16_t mark, const ExpectedEntry* expected = nullptr);

// Opens the index (found whatever its case) in the mode given and takes its lock, which every
// change of the index holds, so that copies of the program sharing the folder never write over
// each other: the handle, whose close ends the lock, or -1 after the user has been told why.
int16_t openLockedIndex(int16_t mode);
// How long a change of the index waits for another copy's lock before it gives up.
inline constexpr int32_t indexLockWait = 5000; // milliseconds

// Saves the current profile under a new name: a new profile file and a new index entry. Only
// when both were written whole: caption "Quorrel - " + name, isDirty 0, isNew 0, indexRecord
// the new entry's number, and 1 is returned. Otherwise nothing is appended, the document stays
// as it was (new and unsaved), and 0 is returned. profileName is left to the caller.
int16_t saveProfileAs(const char* name);
// Rewrites the profile file of entry n. When the file was written whole: caption
// "Quorrel - " + the entry's name, isDirty 0, result 1; otherwise the document stays unsaved
// and the result is 0. The index is not touched.
int16_t saveProfile(int32_t n);

// Writes the current profile into the existing (empty) file: 1 when all seven records were
// written whole, flushed to disk and the file closed, 0 otherwise.
int16_t writeProfileFile(const char* fileName);
// Writes the current profile under a temporary name beside the file, flushes it and renames it
// into the file's place in one step: the file is the old one or the new one, never a piece.
// With replace 0 an existing file of that name is left alone and the save fails. 1 when the
// new file is in place; 0 after the failure was shown, with the old file as it was and no
// temporary file left. A link or special file in the file's place is refused.
int16_t replaceProfileFile(const char* fileName, int16_t replace);
// Reads the file into the current profile: 1 when loaded. 0 when it could not be opened
// (RECVAULT told the user) or is damaged (one message of the store's own); the current
// profile then stays as it was.
int16_t readProfileFile(const char* fileName);

// Appends value in decimal, with leading zeros up to width characters.
void appendZeroPadded(std::string& text, int16_t value, int16_t width);
// The text cut from record at start: at most count bytes and at most capacity - 1, ended by
// the first zero byte among them.
std::string extractField(std::span<const char> record, int16_t start, int16_t count,
                         int16_t capacity);
// The decimal value of text: blanks and tabs skipped, one optional sign, digits up to the
// first other character; no digits give 0.
int32_t decimalValue(std::string_view text);

// The pure file format, shared by the store and the command-line tool.
using ProfileFileBytes = std::array<char, profileFileSize>;
// The seven records of the profile, each text followed by zero bytes up to 256.
ProfileFileBytes encodeProfileFile(const PasswordProfile& profile);
// Decodes the bytes of a profile file; false (profile untouched) when they are damaged: fewer
// than 1792 bytes, a record without its zero, a text longer than its field, a method no
// generation has, or settings the option rules refuse.
bool decodeProfileFile(std::span<const char> bytes, PasswordProfile& profile);
