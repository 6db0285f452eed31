// Listing and reading entries of the profile index PWINDEX.INS.
#include "profiles/profile_index.h"

#include "platform/dialog.h"
#include "platform/file.h"
#include "recvault/import/recvault_import.h"
#include "shell/shell_state.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// A piece of at least this many bytes (the name and the first three bytes of the file name)
// still gives a line of the list.
constexpr std::size_t shortestListedPiece = 34;
// The list reads the index in blocks of this many whole records (as many as a 16-bit read
// count allows).
constexpr uint16_t listBlockSize = 744 * indexRecordSize;

// The entry's name: up to its zero, at most 30 characters.
std::string entryNameOf(const RecVaultRecord& record) {
    return std::string(record.bytes, strnlen(record.bytes, 30));
}

// The entry's file name, or empty when it is not of the profile-file form: a damaged or
// hostile index then names no file but the store's own.
std::string fileNameOf(const RecVaultRecord& record) {
    const char* field = record.bytes + 31;
    const std::string name(field, strnlen(field, 13));
    return isProfileFileName(name) ? name : std::string();
}

// Whether the record is the entry expected: its name, and its file name where that is known.
bool isEntry(const RecVaultRecord& record, const ExpectedEntry& expected) {
    return entryNameOf(record) == expected.name &&
           (expected.fileName.empty() || fileNameOf(record) == expected.fileName);
}

// The file names of the lines the last list showed, by line.
std::vector<std::array<char, 13>> listedFiles;

void copyOut(const std::string& text, char* buffer) {
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}
} // namespace

bool readIndexRecords(int16_t handle,
                      const std::function<bool(int32_t, const ProfileIndexRecord&)>& visit) {
    if (rv::POSITIONINDEXFILE(handle, 0, 0) < 0) {
        return false;
    }
    // One call per block of whole records, not per record.
    std::vector<char> block(listBlockSize);
    int32_t number = 0;
    for (;;) {
        const int16_t count = rv::READINDEXFILE(handle, block.data(), listBlockSize);
        if (count < 0) {
            return false; // READINDEXFILE has said why
        }
        const auto have = static_cast<std::size_t>(count);
        for (std::size_t at = 0; have - at >= shortestListedPiece; at += indexRecordSize) {
            ProfileIndexRecord record{};
            std::memcpy(&record, block.data() + at,
                        std::min<std::size_t>(indexRecordSize, have - at));
            if (!visit(number++, record) || have - at < indexRecordSize) {
                return true;
            }
        }
        if (count < static_cast<int16_t>(listBlockSize)) {
            return true; // the end of the file
        }
    }
}

void fillProfileList(HWND dialog, int16_t listId) {
    if (rv::CHANGEDIR(programDirectory.data()) < 0) {
        return;
    }
    const std::optional<std::string> index = storeFileName(profileIndexName, openErrorMessage);
    if (!index) {
        return;
    }
    const int16_t handle = rv::OPENINDEXFILE(index->c_str(), 0);
    if (handle < 0) {
        return;
    }
    listedFiles.clear();
    readIndexRecords(handle, [&](int32_t number, const ProfileIndexRecord& record) {
        const std::string name(record.entryName.data(), strnlen(record.entryName.data(), 30));
        listedFiles.push_back(record.fileName);
        listedFiles.back().back() = '\0';
        SendDlgItemMessage(dialog, listId, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                           textParam(name.c_str()));
        return number + 1 < listableEntries;
    });
    rv::CLOSEINDEXFILE(handle);
}

namespace {
// Reads entry n through the open index, and with mark 1 marks it; the work of
// readIndexEntry after the index is open (a mark needs the index's lock held).
IndexEntryResult entryThrough(int16_t handle, int32_t n, char* nameBuffer, char* fileNameBuffer,
                              uint16_t mark, const ExpectedEntry* expected) {
    IndexEntryResult result;
    const int64_t offset = int64_t{indexRecordSize} * n;
    const bool inRange = offset >= 0 && offset <= INT32_MAX;
    const auto position = static_cast<int32_t>(offset);
    if (!inRange || rv::POSITIONINDEXFILE(handle, position, 0) < 0) {
        result.told = inRange; // POSITIONINDEXFILE has said why
        return result;
    }
    RecVaultRecord record{};
    const int16_t count = rv::READINDEXFILE(handle, record.bytes, indexRecordSize);
    // The line a list showed, or the entry the document came from, may be stale: another
    // copy of the program may have changed the index since. Another entry is not touched.
    result.changed = count >= 0 && expected != nullptr && !isEntry(record, *expected);
    if (result.changed) {
        showStoreMessage(readErrorMessage);
        record = RecVaultRecord{};
    }
    copyOut(entryNameOf(record), nameBuffer);
    copyOut(fileNameOf(record), fileNameBuffer);
    result.told = count < 0 || result.changed;
    result.read = count > 0 && fileNameBuffer[0] != '\0';
    // Marking writes the first byte alone, so nothing else of the record can change, and
    // only a record that is there: marking past the end would grow the index. The mark
    // goes to the disk before anything relies on it (the profile file's deletion).
    if (mark == 1 && count > 0 && !result.changed &&
        rv::POSITIONINDEXFILE(handle, position, 0) >= 0) {
        RecVaultRecord deleted{};
        const int16_t written = rv::WRITEINDEXFILE(handle, deleted, 1);
        result.markWritten = written == 1;
        result.marked = result.markWritten && platform::flushFile(handle) == 0;
        // RECVAULT reports neither a short write nor the flush.
        if (written == 0 || (result.markWritten && !result.marked)) {
            showStoreMessage(writeErrorMessage);
        }
        result.told = result.told || !result.marked;
    }
    return result;
}
} // namespace

IndexEntryResult readIndexEntry(int32_t n, char* nameBuffer, char* fileNameBuffer, uint16_t mark,
                                const ExpectedEntry* expected) {
    nameBuffer[0] = '\0';
    fileNameBuffer[0] = '\0';
    IndexEntryResult failed;
    failed.told = true;
    if (rv::CHANGEDIR(programDirectory.data()) < 0) {
        return failed;
    }
    // A mark is a change of the index: it is made under the index's lock. An entry that is only
    // read needs no lock and no right to write: a read-only program directory or index still
    // opens.
    int16_t handle = -1;
    if (mark == 1) {
        handle = openLockedIndex(2);
    } else if (const auto index = storeFileName(profileIndexName, openErrorMessage)) {
        handle = rv::OPENINDEXFILE(index->c_str(), 0);
    }
    if (handle < 0) {
        return failed;
    }
    IndexEntryResult result = entryThrough(handle, n, nameBuffer, fileNameBuffer, mark, expected);
    if (rv::CLOSEINDEXFILE(handle) < 0) {
        result.told = true;
    }
    return result;
}

bool fileNamedByAnotherEntry(int16_t handle, int32_t n, const char* fileName) {
    const int32_t number = profileFileNumber(fileName);
    bool named = false;
    const bool read = readIndexRecords(handle, [&](int32_t at, const ProfileIndexRecord& record) {
        const std::string_view field(record.fileName.data(),
                                     strnlen(record.fileName.data(), record.fileName.size()));
        named = at != n && record.entryName[0] != '\0' && profileFileNumber(field) == number;
        return !named;
    });
    // An index that cannot be read may name the file: it is kept.
    return named || !read;
}

IndexEntryResult deleteIndexEntry(int32_t n, const ExpectedEntry& expected) {
    IndexEntryResult failed;
    failed.told = true;
    if (rv::CHANGEDIR(programDirectory.data()) < 0) {
        return failed;
    }
    const int16_t handle = openLockedIndex(2);
    if (handle < 0) {
        return failed;
    }
    std::array<char, 31> name{};
    std::array<char, 13> fileName{};
    IndexEntryResult result = entryThrough(handle, n, name.data(), fileName.data(), 1, &expected);
    // The file goes only once its entry is marked on disk, so that no live entry names a
    // missing file, and only when no other live entry names it too (an old index may hold two
    // entries on one file). The lock is held throughout: no other copy's save names it anew.
    if (result.marked && fileName[0] != '\0' &&
        !fileNamedByAnotherEntry(handle, n, fileName.data())) {
        if (const auto file = storeFileName(fileName.data(), deleteErrorMessage)) {
            rv::DELETEFILE(file->c_str());
        }
    }
    clearStoreLeftovers(handle);
    if (rv::CLOSEINDEXFILE(handle) < 0) {
        result.told = true;
    }
    return result;
}

std::string listedFileName(int32_t line) {
    if (line < 0 || static_cast<std::size_t>(line) >= listedFiles.size()) {
        return {};
    }
    const auto& field = listedFiles[static_cast<std::size_t>(line)];
    const std::string name(field.data(), strnlen(field.data(), 12));
    return isProfileFileName(name) ? name : std::string();
}

int16_t openLockedIndex(int16_t mode) {
    // A compaction by another copy replaces the index: the new one is opened and locked in
    // turn. A few rounds are enough unless the copies keep compacting.
    for (int round = 0; round < 8; ++round) {
        const std::optional<std::string> index = storeFileName(profileIndexName, openErrorMessage);
        if (!index) {
            return -1;
        }
        const int16_t handle = rv::OPENINDEXFILE(index->c_str(), mode);
        if (handle < 0) {
            return -1;
        }
        const int16_t locked = platform::lockFile(handle, index->c_str(), indexLockWait);
        if (locked == 0) {
            return handle;
        }
        _lclose(handle); // nothing was written through it
        if (locked < 0) {
            break;
        }
    }
    showStoreMessage(indexBusyMessage);
    return -1;
}
