// Index and record file operations: each wraps one platform call and applies the failure
// convention to its result. Handles belong to the caller.
#include "platform/file.h"
#include "recvault/library_state.h"
#include "recvault/recvault.h"

#include <algorithm>

namespace {

constexpr UINT kFailedCount = static_cast<UINT>(-1);

} // namespace

extern "C" {

int16_t CFILE(const char* path) {
    OFSTRUCT info{};
    const HFILE file = OpenFile(path, &info, OF_CREATE);
    if (file < 0) {
        return recvault::fail(recvault::kCreateError);
    }
    return file;
}

int16_t CREATEFILE(const char* path) {
    const bool exists = platform::fileAttributes(path) != -1;
    if (exists && !recvault::confirmReplace()) {
        // Declining the question is no failure: no further message, the file stays as it was.
        return -1;
    }
    // Where no file was, a new one is made, and one planted meanwhile (a link among them)
    // makes it fail rather than be written through.
    const int16_t file = exists ? CFILE(path) : static_cast<int16_t>(platform::createNewFile(path));
    if (file < 0 && !exists) {
        return recvault::fail(recvault::kCreateError);
    }
    if (file >= 0) {
        CLOSEFILE(file);
    }
    return file;
}

int16_t CREATEINDEXFILE(const char* path) {
    return CREATEFILE(path);
}

int16_t DELETEFILE(const char* path) {
    if (platform::deleteFile(path) != 0) {
        return recvault::fail(recvault::kDeleteError);
    }
    return 0;
}

int16_t DELETEINDEXFILE(const char* path) {
    return DELETEFILE(path);
}

int16_t RECREATEINDEXFILE(const char* path) {
    // A failed delete (a missing file included) has shown its message; creation goes on.
    DELETEFILE(path);
    return CREATEINDEXFILE(path) >= 0 ? 0 : -1;
}

int16_t OPENSEQFILE(const char* path, int16_t mode) {
    const HFILE file = _lopen(path, mode);
    if (file < 0) {
        return recvault::fail(recvault::kOpenError);
    }
    return file;
}

int16_t OPENINDEXFILE(const char* path, int16_t mode) {
    return OPENSEQFILE(path, mode);
}

int16_t CLOSEFILE(int16_t handle) {
    if (_lclose(handle) != 0) {
        return recvault::fail(recvault::kCloseError);
    }
    return 0;
}

int16_t CLOSEINDEXFILE(int16_t handle) {
    return CLOSEFILE(handle);
}

int16_t READFILE(int16_t handle, void* buffer, uint16_t count) {
    const UINT read = _lread(handle, buffer, count);
    if (read == kFailedCount) {
        return recvault::fail(recvault::kReadError);
    }
    return static_cast<int16_t>(read);
}

int16_t READINDEXFILE(int16_t handle, void* buffer, uint16_t count) {
    return READFILE(handle, buffer, count);
}

int16_t WRITEFILE(int16_t handle, const void* buffer, uint16_t count) {
    // A short count (a full disk) is handed back without a message.
    const UINT written = _lwrite(handle, buffer, count);
    if (written == kFailedCount) {
        return recvault::fail(recvault::kWriteError);
    }
    return static_cast<int16_t>(written);
}

int16_t WRITEINDEXFILE(int16_t handle, RecVaultRecord record, uint16_t count) {
    // The copy holds 44 bytes; a larger count writes the whole record and no byte beyond it,
    // which the caller sees as a short count.
    const uint16_t size = std::min<uint16_t>(count, sizeof record.bytes);
    return WRITEFILE(handle, record.bytes, size);
}

int32_t POSITIONINDEXFILE(int16_t handle, int32_t offset, int16_t origin) {
    const LONG position = _llseek(handle, offset, origin);
    if (position == -1) {
        recvault::fail(recvault::kPositionError);
        return -1;
    }
    return position;
}

} // extern "C"
