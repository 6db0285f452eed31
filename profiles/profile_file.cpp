// Writing and reading one profile file through RECVAULT.
#include "profiles/profile_store.h"

#include "shell/shell_state.h"
#include "platform/message_box.h"
#include "recvault/import/recvault_import.h"

void showStoreMessage(const char* text) {
    MessageBox(mainWindow, text, appCaption.data(), MB_OK | MB_ICONEXCLAMATION);
}

int16_t writeProfileFile(const char* fileName) {
    const int16_t handle = rv::OPENSEQFILE(fileName, 1);
    if (handle < 0) {
        return 0;
    }
    const ProfileFileBytes bytes = encodeProfileFile(passwordProfile);
    bool whole = true;
    bool told = false; // whether RECVAULT has shown a failure
    // Every record is written even after one has failed; each failure has its own message.
    for (uint16_t r = 0; r < profileRecordCount; ++r) {
        const int16_t written =
            rv::WRITEFILE(handle, bytes.data() + r * profileRecordSize, profileRecordSize);
        whole = whole && written == static_cast<int16_t>(profileRecordSize);
        told = told || written < 0;
    }
    // A failed close may have lost buffered bytes.
    if (rv::CLOSEFILE(handle) < 0) {
        whole = false;
        told = true;
    }
    if (!whole && !told) {
        showStoreMessage(shortWriteMessage);
    }
    return whole ? 1 : 0;
}

int16_t readProfileFile(const char* fileName) {
    const int16_t handle = rv::OPENSEQFILE(fileName, 0);
    if (handle < 0) {
        return 0;
    }
    ProfileFileBytes bytes{};
    std::size_t have = 0;
    bool readFailed = false;
    for (uint16_t r = 0; r < profileRecordCount; ++r) {
        const int16_t count =
            rv::READFILE(handle, bytes.data() + r * profileRecordSize, profileRecordSize);
        if (count < 0) {
            readFailed = true; // RECVAULT has said why
            break;
        }
        have += static_cast<std::size_t>(count);
        if (count < static_cast<int16_t>(profileRecordSize)) {
            break; // the file ends early
        }
    }
    rv::CLOSEFILE(handle);
    if (readFailed) {
        return 0;
    }
    if (!decodeProfileFile(std::span<const char>(bytes.data(), have), passwordProfile)) {
        showStoreMessage(damagedProfileMessage);
        return 0;
    }
    return 1;
}
