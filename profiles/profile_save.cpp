// Save as and Save: a profile file put in place whole, and for Save as its new index entry.
// Each step reaches the disk before the next one relies on it: the profile file before the
// entry that names it, the entry before the save is shown as done.
#include "profiles/profile_save.h"

#include "platform/file.h"
#include "platform/path.h"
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

// Where the next entry goes: where the whole records end, over a piece that a write cut off
// left behind, so that the piece never becomes an entry of its own (a piece names no file that
// can be opened; its profile file stays). A piece of 43 bytes that names a profile file lacks
// only the zero behind the name: it is that entry whole, and is kept; `completes` is then set
// and the entry goes behind it. The handle must allow reading. -1 after the user was told why:
// the index cannot be positioned or read, or an entry there could not be addressed by the
// lists.
int32_t nextEntryStart(int16_t handle, bool* completes = nullptr) {
    const int32_t length = rv::POSITIONINDEXFILE(handle, 0, 2);
    if (length < 0) {
        return -1;
    }
    const int32_t piece = length % indexRecordSize;
    bool complete = false;
    if (piece == indexRecordSize - 1) {
        RecVaultRecord last{};
        if (rv::POSITIONINDEXFILE(handle, length - piece, 0) != length - piece ||
            rv::READINDEXFILE(handle, last.bytes, indexRecordSize) < 0) {
            return -1; // RECVAULT has said why
        }
        complete = last.bytes[0] != '\0' && isProfileFileName(std::string(last.bytes + 31, 12));
    }
    const int32_t start = length - piece + (complete ? indexRecordSize : 0);
    // An entry the lists could not address could be neither opened nor deleted.
    if (start / indexRecordSize >= listableEntries) {
        showStoreMessage(tooManyProfilesMessage);
        return -1;
    }
    if (completes != nullptr) {
        *completes = complete;
    }
    return start;
}

// Appends the entry at the real end of the locked index. The entry goes in marked deleted and
// its first byte follows alone: a write that fails part way leaves a deleted entry or a piece
// too short to list, never a live entry without its whole file name. `number` receives its
// number.
Appended appendIndexEntry(int16_t handle, const std::string& name, const std::string& fileName,
                          int32_t& number) {
    // Under the lock the end is the real one: no other copy appends meanwhile.
    bool completes = false;
    const int32_t start = nextEntryStart(handle, &completes);
    if (start < 0) {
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
    // A completed piece gets its last zero first; a crash then leaves it whole, as it was meant.
    const int32_t first = completes ? start - 1 : start;
    const bool live = rv::POSITIONINDEXFILE(handle, first, 0) == first &&
                      (!completes || wrote(RecVaultRecord{}, 1)) &&
                      wrote(marked, indexRecordSize) &&
                      rv::POSITIONINDEXFILE(handle, start, 0) == start && wrote(record, 1);
    if (!live && shortWrite) {
        showStoreMessage(shortWriteMessage); // RECVAULT reports no short write
    }
    const bool durable = live && platform::flushFile(handle) == 0;
    if (live && !durable) {
        showStoreMessage(writeErrorMessage);
        // Best effort: the entry is taken back, so the index does not list a save that was
        // not reported as one. Its profile file stays, as the entry may still be live.
        if (rv::POSITIONINDEXFILE(handle, start, 0) == start) {
            rv::WRITEINDEXFILE(handle, RecVaultRecord{}, 1);
        }
    }
    number = start / indexRecordSize;
    return durable ? Appended::yes : live ? Appended::uncertain : Appended::no;
}

// Closes the locked index after an append; after a failed close the entry is read back: it is
// there, or it is not shown as saved.
Appended closeAfterAppend(int16_t handle, Appended appended, int32_t number,
                          const std::string& name, const std::string& fileName) {
    if (rv::CLOSEINDEXFILE(handle) < 0 && appended == Appended::yes) {
        const std::optional<std::string> index = platform::nameAsFound(profileIndexName);
        if (!index ||
            !entryIsThere(*index, number * indexRecordSize, entryRecord(name, fileName))) {
            return Appended::uncertain;
        }
    }
    return appended;
}

// Writes the new profile file and appends its entry, all under the index's lock: two copies
// of the program never take one number, nor write one entry over another.
Appended saveUnderLock(int16_t handle, const std::string& entryName, std::string& fileName,
                       int32_t& number) {
    // Checked before a number is used up: an index the lists could not address takes no entry.
    if (nextEntryStart(handle) < 0) {
        return Appended::no;
    }
    clearStoreLeftovers(handle);
    // No name is handed out after the user has been told why.
    fileName = nextProfileFileName();
    if (fileName.empty()) {
        return Appended::no;
    }
    // The new file appears under its name whole, flushed, or not at all.
    if (writeProfileFile(fileName.c_str(), 0) != 1) {
        fileName.clear();
        return Appended::no;
    }
    return appendIndexEntry(handle, entryName, fileName, number);
}

// The six digits of a profile file name: bytes 2 to 7, at offset 33 of its index record.
constexpr int32_t fileNumberOffset = 33;
constexpr uint16_t fileNumberDigits = 6;

// Writes the current profile into a new file and points entry n's record at it, under the
// index's lock held by the caller: the file that the entry shared with another stays as it was.
// Only the six digits of the record's file name change (the rest of a profile file name is the
// same for every file), in one write. The new file name, or empty after the user was told why.
std::string saveIntoFileOfItsOwn(int32_t n, const std::string& oldFile) {
    const std::string newFile = nextProfileFileName();
    if (newFile.empty() || writeProfileFile(newFile.c_str(), 0) != 1) {
        return {};
    }
    const std::optional<std::string> index = storeFileName(profileIndexName, openErrorMessage);
    const int16_t handle = index ? rv::OPENINDEXFILE(index->c_str(), 1) : -1;
    if (handle < 0) {
        rv::DELETEFILE(newFile.c_str()); // no entry names it
        return {};
    }
    const int32_t at = n * indexRecordSize + fileNumberOffset;
    const auto digits = [&](const std::string& file) {
        RecVaultRecord record{};
        std::memcpy(record.bytes, file.data() + 2, fileNumberDigits);
        return record;
    };
    const int16_t written = rv::POSITIONINDEXFILE(handle, at, 0) == at
                                ? rv::WRITEINDEXFILE(handle, digits(newFile), fileNumberDigits)
                                : -1;
    const bool whole = written == static_cast<int16_t>(fileNumberDigits);
    const bool durable = whole && platform::flushFile(handle) == 0;
    if (whole && !durable) {
        showStoreMessage(writeErrorMessage);
    } else if (written >= 0 && !whole) {
        showStoreMessage(shortWriteMessage); // RECVAULT reports no short write
    }
    if (!durable && written != 0 && written != -1) {
        // Best effort: the entry is given back its old file, which still holds its profile.
        // The new file stays, as the entry may name it still.
        if (rv::POSITIONINDEXFILE(handle, at, 0) == at) {
            rv::WRITEINDEXFILE(handle, digits(oldFile), fileNumberDigits);
        }
    }
    const bool closed = rv::CLOSEINDEXFILE(handle) == 0;
    if (written <= 0) {
        rv::DELETEFILE(newFile.c_str()); // the record never named it
    }
    return durable && closed ? newFile : std::string();
}
} // namespace

int16_t saveProfileAs(const char* name) {
    const std::string entryName(name, strnlen(name, 30));
    // An entry without a name would read as a deleted one.
    if (entryName.empty() || rv::CHANGEDIR(programDirectory.data()) < 0) {
        return 0;
    }
    // Read and written: the end of the index is read to find where the whole records end.
    const int16_t handle = openLockedIndex(2);
    if (handle < 0) {
        return 0;
    }
    std::string fileName;
    int32_t number = -1;
    Appended appended = saveUnderLock(handle, entryName, fileName, number);
    if (appended == Appended::no && !fileName.empty()) {
        // No entry names the file: remove it rather than leave an orphan behind.
        rv::DELETEFILE(fileName.c_str());
    }
    appended = closeAfterAppend(handle, appended, number, entryName, fileName);
    if (appended != Appended::yes) {
        // An entry that may be live must not name a missing file: its file stays.
        return 0;
    }
    setTitleNamed(entryName.c_str());
    documentState.isNew = 0;
    documentState.indexRecord = number;
    documentState.entryFile.fill('\0');
    fileName.copy(documentState.entryFile.data(), documentState.entryFile.size() - 1);
    return 1;
}

int16_t saveProfile(int32_t n) {
    if (rv::CHANGEDIR(programDirectory.data()) < 0) {
        return 0;
    }
    // The entry is checked and its file replaced under the index's lock: a Delete in another
    // copy waits, and finds the entry it asked about or refuses.
    const int16_t lock = openLockedIndex(0);
    if (lock < 0) {
        return 0;
    }
    std::array<char, 31> name{};
    std::array<char, 13> fileName{};
    // The entry the document came from; another copy may have moved or removed it since.
    const ExpectedEntry expected{documentState.profileName.data(), documentState.entryFile.data()};
    const bool known = n == documentState.indexRecord && !expected.fileName.empty();
    const IndexEntryResult entry =
        readIndexEntry(n, name.data(), fileName.data(), 0, known ? &expected : nullptr);
    int16_t saved = 0;
    std::string savedFile = fileName.data();
    if (!entry.read) {
        // Without its file name there is nothing to save into; the user learns why.
        if (!entry.told) {
            showStoreMessage(readErrorMessage);
        }
    } else if (rv::CHANGEDIR(programDirectory.data()) >= 0) {
        clearStoreLeftovers(lock);
        if (fileNamedByAnotherEntry(lock, n, fileName.data())) {
            // Rewriting a file that another entry names would rewrite that profile too: this
            // entry gets a file of its own.
            savedFile = saveIntoFileOfItsOwn(n, fileName.data());
            saved = savedFile.empty() ? 0 : 1;
        } else {
            // The old file stays whole until the new one takes its place in one rename.
            saved = writeProfileFile(fileName.data(), 1);
        }
    }
    _lclose(lock); // nothing was written through it
    if (saved == 1) {
        if (n == documentState.indexRecord) {
            documentState.entryFile.fill('\0');
            savedFile.copy(documentState.entryFile.data(), documentState.entryFile.size() - 1);
        }
        setTitleNamed(name.data());
    }
    return saved;
}
