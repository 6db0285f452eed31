// Listing and reading entries of the profile index PWINDEX.INS.
#include "profiles/profile_store.h"

#include "shell/shell_state.h"
#include "platform/dialog.h"
#include "recvault/import/recvault_import.h"

#include <algorithm>
#include <cstring>

namespace {
// A piece of at least this many bytes (the name and the first three bytes of the file name)
// still gives a line of the list.
constexpr int16_t shortestListedPiece = 34;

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

void copyOut(const std::string& text, char* buffer) {
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}
} // namespace

void fillProfileList(HWND dialog, int16_t listId) {
    if (rv::CHANGEDIR(programDirectory.data()) < 0) {
        return;
    }
    const int16_t handle = rv::OPENINDEXFILE(profileIndexName, 0);
    if (handle < 0) {
        return;
    }
    if (rv::POSITIONINDEXFILE(handle, 0, 0) >= 0) {
        for (;;) {
            RecVaultRecord record{};
            if (rv::READINDEXFILE(handle, record.bytes, indexRecordSize) < shortestListedPiece) {
                break;
            }
            const std::string name = entryNameOf(record);
            SendDlgItemMessage(dialog, listId, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                               textParam(name.c_str()));
        }
    }
    rv::CLOSEINDEXFILE(handle);
}

void readIndexEntry(int32_t n, char* nameBuffer, char* fileNameBuffer, uint16_t mark) {
    nameBuffer[0] = '\0';
    fileNameBuffer[0] = '\0';
    if (rv::CHANGEDIR(programDirectory.data()) < 0) {
        return;
    }
    const int16_t handle = rv::OPENINDEXFILE(profileIndexName, 2);
    if (handle < 0) {
        return;
    }
    const int64_t offset = int64_t{indexRecordSize} * n;
    const bool inRange = offset >= 0 && offset <= INT32_MAX;
    const auto position = static_cast<int32_t>(offset);
    if (inRange && rv::POSITIONINDEXFILE(handle, position, 0) >= 0) {
        RecVaultRecord record{};
        const int16_t count = rv::READINDEXFILE(handle, record.bytes, indexRecordSize);
        copyOut(entryNameOf(record), nameBuffer);
        copyOut(fileNameOf(record), fileNameBuffer);
        // Marking writes the first byte alone, so nothing else of the record can change, and
        // only a record that is there: marking past the end would grow the index.
        if (mark == 1 && count > 0 && rv::POSITIONINDEXFILE(handle, position, 0) >= 0) {
            RecVaultRecord deleted{};
            rv::WRITEINDEXFILE(handle, deleted, 1);
        }
    }
    rv::CLOSEINDEXFILE(handle);
}
