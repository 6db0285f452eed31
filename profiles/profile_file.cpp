// Writing and reading one profile file through RECVAULT.
#include "profiles/profile_save.h"

#include "platform/file.h"
#include "platform/message_box.h"
#include "recvault/import/recvault_import.h"
#include "shell/shell_state.h"

void showStoreMessage(const char* text) {
    MessageBox(mainWindow, text, appCaption.data(), MB_OK | MB_ICONEXCLAMATION);
}

namespace {
// Writes the seven records of the current profile, flushes them to disk and closes the handle:
// true when all of it got through. Every record is written even after one has failed; each
// failure has its own message, and a short write or failed flush, which RECVAULT does not
// report, one of the store's.
bool writeRecordsAndClose(int16_t handle) {
    const ProfileFileBytes bytes = encodeProfileFile(passwordProfile);
    bool whole = true;
    bool told = false; // whether RECVAULT has shown a failure
    for (uint16_t r = 0; r < profileRecordCount; ++r) {
        const int16_t written =
            rv::WRITEFILE(handle, bytes.data() + r * profileRecordSize, profileRecordSize);
        whole = whole && written == static_cast<int16_t>(profileRecordSize);
        told = told || written < 0;
    }
    if (whole && platform::flushFile(handle) != 0) {
        showStoreMessage(writeErrorMessage);
        whole = false;
        told = true;
    }
    // A failed close may have lost buffered bytes.
    if (rv::CLOSEFILE(handle) < 0) {
        whole = false;
        told = true;
    }
    if (!whole && !told) {
        showStoreMessage(shortWriteMessage);
    }
    return whole;
}

// "PW000042.QRL" saves through "PW000042.TMP", in the same directory so the rename is one step.
std::string temporaryNameFor(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    return std::string(fileName.substr(0, dot)) + ".TMP";
}
} // namespace

int16_t writeProfileFile(const char* name, int16_t replace) {
    // The file keeps the name it has on disk, whatever its case, so no second file appears.
    const std::optional<std::string> found = storeFileName(name, createErrorMessage);
    if (!found) {
        return 0;
    }
    const char* fileName = found->c_str();
    // A link, FIFO or device in the file's place is not written through or replaced.
    if (fileName[0] == '\0' ||
        (platform::fileAttributes(fileName) != -1 && !platform::isRegularFile(fileName))) {
        showStoreMessage(createErrorMessage);
        return 0;
    }
    const std::string temporary = temporaryNameFor(fileName);
    // A temporary file left by a save that was cut off is no one's profile.
    if (platform::fileAttributes(temporary.c_str()) != -1) {
        platform::deleteFile(temporary.c_str());
    }
    // A new name is reserved first, by making an empty file that must be new: the rename below
    // then replaces only a file of this save's own, and needs neither hard links nor a rename
    // that refuses to replace, which some folders (FAT through FUSE, network file systems)
    // lack. A crash leaves the empty file, which the next change under the index's lock clears.
    if (replace != 1) {
        const HFILE reserved = platform::createNewFile(fileName);
        if (reserved == HFILE_ERROR) {
            showStoreMessage(createErrorMessage);
            return 0;
        }
        _lclose(reserved); // nothing was written through it
    }
    // Takes back a reserved name that no new file took.
    const auto release = [&] {
        if (replace != 1) {
            platform::deleteFile(fileName);
        }
    };
    const HFILE handle = platform::createNewFile(temporary.c_str());
    if (handle < 0) {
        release();
        showStoreMessage(createErrorMessage);
        return 0;
    }
    if (!writeRecordsAndClose(static_cast<int16_t>(handle))) {
        platform::deleteFile(temporary.c_str());
        release();
        return 0;
    }
    const int16_t renamed = platform::renameFile(temporary.c_str(), fileName);
    if (renamed < 0) {
        platform::deleteFile(temporary.c_str());
        release();
        showStoreMessage(createErrorMessage);
        return 0;
    }
    if (renamed > 0) {
        // The new file took its place but may not survive a crash: not shown as saved. A new
        // name that no entry will name is taken back.
        showStoreMessage(writeErrorMessage);
        release();
        return 0;
    }
    return 1;
}

int16_t readProfileFile(const char* fileName) {
    const std::optional<std::string> found = storeFileName(fileName, openErrorMessage);
    if (!found) {
        return 0;
    }
    const int16_t handle = rv::OPENSEQFILE(found->c_str(), 0);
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
