// Save as and Save: a profile file put in place whole, and for Save as its new index entry.
// Each step reaches the disk before the next one relies on it: the profile file before the
// entry that names it, the entry before the save is shown as done.
#include "profiles/profile_store.h"

#include "platform/file.h"
#include "profiles/document_state.h"
#include "recvault/import/recvault_import.h"
#include "shell/shell_state.h"

#include <algorithm>
#include <cstring>

namespace {
// How far an append got.
enum class Appended {
    no,        // no live entry went in: nothing names the profile file
    yes,       // the entry is in the index, on disk
    uncertain, // the entry went in but may not have reached the disk, or may be damaged
};

RecVaultRecord entryRecord(const std::string& name, const std::string& fileName) {
    RecVaultRecord record{};
    std::memcpy(record.bytes, name.data(), std::min<std::size_t>(name.size(), 30));
    std::memcpy(record.bytes + 31, fileName.data(), std::min<std::size_t>(fileName.size(), 12));
    return record;
}

// Whether the index holds exactly `record` at `start`: after a close that failed, the entry is
// read back rather than guessed at.
bool entryIsThere(const std::string& index, int32_t start, const RecVaultRecord& record) {
    const int16_t handle = rv::OPENINDEXFILE(index.c_str(), 0);
    if (handle < 0) {
        return false;
    }
    RecVaultRecord found{};
    const bool there = rv::POSITIONINDEXFILE(handle, start, 0) == start &&
                       rv::READINDEXFILE(handle, found.bytes, indexRecordSize) ==
                           static_cast<int16_t>(indexRecordSize) &&
                       std::memcmp(found.bytes, record.bytes, indexRecordSize) == 0;
    // Closing a handle that only read loses nothing; the close failure has been told already.
    _lclose(handle);
    return there;
}

// Appends the entry at the next record boundary of the index, so that a piece left by an
// earlier failed write cannot shift it. The entry goes in marked deleted and its first byte
// follows alone: a write that fails part way leaves a deleted entry or a piece too short to
// list, never a live entry without its whole file name. `number` receives its number.
Appended appendIndexEntry(const std::string& name, const std::string& fileName, int32_t& number) {
    const std::optional<std::string> index = storeFileName(profileIndexName, openErrorMessage);
    if (!index) {
        return Appended::no;
    }
    const int16_t handle = rv::OPENINDEXFILE(index->c_str(), 1);
    if (handle < 0) {
        return Appended::no;
    }
    const int32_t length = rv::POSITIONINDEXFILE(handle, 0, 2);
    if (length < 0) {
        rv::CLOSEINDEXFILE(handle);
        return Appended::no;
    }
    const auto pad =
        static_cast<uint16_t>((indexRecordSize - length % indexRecordSize) % indexRecordSize);
    const int32_t start = length + pad;
    // An entry the lists could not address could be neither opened nor deleted.
    if (start / indexRecordSize >= listableEntries) {
        showStoreMessage(tooManyProfilesMessage);
        rv::CLOSEINDEXFILE(handle);
        return Appended::no;
    }
    const RecVaultRecord record = entryRecord(name, fileName);
    RecVaultRecord marked = record;
    marked.bytes[0] = '\0';
    // Each step goes on only after the one before got through whole.
    bool shortWrite = false;
    const auto wrote = [&](const RecVaultRecord& bytes, uint16_t count) {
        const int16_t n = rv::WRITEINDEXFILE(handle, bytes, count);
        shortWrite = n >= 0 && n < static_cast<int16_t>(count);
        return n == static_cast<int16_t>(count);
    };
    const bool live = (pad == 0 || wrote(RecVaultRecord{}, pad)) &&
                      wrote(marked, indexRecordSize) &&
                      rv::POSITIONINDEXFILE(handle, start, 0) == start && wrote(record, 1);
    if (!live && shortWrite) {
        showStoreMessage(shortWriteMessage); // RECVAULT reports no short write
    }
    bool durable = live && platform::flushFile(handle) == 0;
    if (live && !durable) {
        showStoreMessage(writeErrorMessage);
        // Best effort: the entry is taken back, so the index does not list a save that was
        // not reported as one. Its profile file stays, as the entry may still be live.
        if (rv::POSITIONINDEXFILE(handle, start, 0) == start) {
            rv::WRITEINDEXFILE(handle, RecVaultRecord{}, 1);
        }
    }
    // After a failed close the entry is read back: it is there, or it is not shown as saved.
    if (rv::CLOSEINDEXFILE(handle) < 0 && durable) {
        durable = entryIsThere(*index, start, record);
    }
    number = start / indexRecordSize;
    return durable ? Appended::yes : live ? Appended::uncertain : Appended::no;
}
} // namespace

int16_t saveProfileAs(const char* name) {
    const std::string entryName(name, strnlen(name, 30));
    // An entry without a name would read as a deleted one.
    if (entryName.empty() || rv::CHANGEDIR(programDirectory.data()) < 0) {
        return 0;
    }
    // No name is handed out after the user has been told why.
    const std::string fileName = nextProfileFileName();
    if (fileName.empty()) {
        return 0;
    }
    // The new file appears under its name whole, flushed, or not at all.
    if (replaceProfileFile(fileName.c_str(), 0) != 1) {
        return 0;
    }
    int32_t number = -1;
    const Appended appended = appendIndexEntry(entryName, fileName, number);
    if (appended == Appended::no) {
        // No entry names the file: remove it rather than leave an orphan behind.
        rv::DELETEFILE(fileName.c_str());
        return 0;
    }
    if (appended == Appended::uncertain) {
        // An entry that may be live must not name a missing file: the file stays.
        return 0;
    }
    setTitleNamed(entryName.c_str());
    documentState.isNew = 0;
    documentState.indexRecord = number;
    return 1;
}

int16_t saveProfile(int32_t n) {
    std::array<char, 31> name{};
    std::array<char, 13> fileName{};
    const IndexEntryResult entry = readIndexEntryResult(n, name.data(), fileName.data(), 0);
    if (!entry.read) {
        // Without its file name there is nothing to save into; the user learns why.
        if (!entry.told) {
            showStoreMessage(readErrorMessage);
        }
        return 0;
    }
    if (rv::CHANGEDIR(programDirectory.data()) < 0) {
        return 0;
    }
    // The old file stays whole until the new one takes its place in one rename.
    if (replaceProfileFile(fileName.data(), 1) != 1) {
        return 0; // the document stays unsaved; the user has been told why
    }
    setTitleNamed(name.data());
    return 1;
}
