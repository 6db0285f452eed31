// Save as and Save: a profile file written whole, and for Save as its new index entry.
#include "profiles/profile_store.h"

#include "shell/shell_state.h"
#include "profiles/document_state.h"
#include "recvault/import/recvault_import.h"

#include <algorithm>
#include <cstring>

namespace {
// Appends the entry at the next record boundary of the index, so that a piece left by an
// earlier failed write cannot shift it. The entry goes in marked deleted and its first byte
// follows alone: a write that fails part way leaves a deleted entry or a piece too short to
// list, never a live entry without its whole file name.
struct Appended {
    int32_t number = -1;  // the entry's number, or -1 when the append did not get through
    bool written = false; // whether the entry went in (it may then be live, even at -1)
};
Appended appendIndexEntry(const std::string& name, const std::string& fileName) {
    Appended appended;
    const int16_t handle = rv::OPENINDEXFILE(profileIndexName, 1);
    if (handle < 0) {
        return appended;
    }
    int32_t& number = appended.number;
    const int32_t length = rv::POSITIONINDEXFILE(handle, 0, 2);
    if (length >= 0) {
        const auto pad =
            static_cast<uint16_t>((indexRecordSize - length % indexRecordSize) % indexRecordSize);
        const int32_t start = length + pad;
        RecVaultRecord record{};
        std::memcpy(record.bytes, name.data(), std::min<std::size_t>(name.size(), 30));
        std::memcpy(record.bytes + 31, fileName.data(), std::min<std::size_t>(fileName.size(), 12));
        RecVaultRecord marked = record;
        marked.bytes[0] = '\0';
        // Each step goes on only after the one before got through whole.
        bool shortWrite = false;
        const auto wrote = [&](const RecVaultRecord& bytes, uint16_t count) {
            const int16_t n = rv::WRITEINDEXFILE(handle, bytes, count);
            shortWrite = n >= 0 && n < static_cast<int16_t>(count);
            return n == static_cast<int16_t>(count);
        };
        const bool written = (pad == 0 || wrote(RecVaultRecord{}, pad)) &&
                             wrote(marked, indexRecordSize) &&
                             rv::POSITIONINDEXFILE(handle, start, 0) == start && wrote(record, 1);
        appended.written = written;
        if (written) {
            number = start / indexRecordSize;
        } else if (shortWrite) {
            showStoreMessage(shortWriteMessage); // RECVAULT reports no short write
        }
    }
    if (rv::CLOSEINDEXFILE(handle) < 0) {
        number = -1; // the close may have lost the entry: not shown as a save
    }
    return appended;
}
} // namespace

int16_t saveProfileAs(const char* name) {
    const std::string entryName(name, strnlen(name, 30));
    // An entry without a name would read as a deleted one.
    if (entryName.empty() || rv::CHANGEDIR(programDirectory.data()) < 0) {
        return 0;
    }
    const std::string fileName = nextProfileFileName();
    if (fileName.empty()) {
        showStoreMessage(tooManyProfilesMessage);
        return 0;
    }
    if (rv::CREATEFILE(fileName.c_str()) < 0) {
        return 0;
    }
    const Appended appended = writeProfileFile(fileName.c_str()) == 1
                                  ? appendIndexEntry(entryName, fileName)
                                  : Appended{};
    const int32_t number = appended.number;
    if (number < 0) {
        // No entry names the file: remove it rather than leave an orphan behind. An entry that
        // went in before a failed close may be live, and must not name a missing file.
        if (!appended.written) {
            rv::DELETEFILE(fileName.c_str());
        }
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
    readIndexEntry(n, name.data(), fileName.data(), 0);
    if (rv::CHANGEDIR(programDirectory.data()) < 0) {
        return 0;
    }
    rv::DELETEFILE(fileName.data()); // a missing file has its message; the save goes on
    if (rv::CREATEFILE(fileName.data()) < 0 || writeProfileFile(fileName.data()) != 1) {
        return 0; // the document stays unsaved; RECVAULT has said why
    }
    setTitleNamed(name.data());
    return 1;
}
