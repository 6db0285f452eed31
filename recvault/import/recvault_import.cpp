// The program's imports of RECVAULT: bound by ordinal through the module loader. Until they are
// bound each call fails with -1 (the set-up call does nothing), so a missing module shows up as
// failing file operations rather than as a crash.
#include "recvault/import/recvault_import.h"

#include "platform/module.h"

#include <array>

namespace rv {
namespace {

using ReorgFn = int16_t (*)();
using PathFn = int16_t (*)(const char*);
using OpenFn = int16_t (*)(const char*, int16_t);
using HandleFn = int16_t (*)(int16_t);
using ReadFn = int16_t (*)(int16_t, void*, uint16_t);
using WriteIndexFn = int16_t (*)(int16_t, RecVaultRecord, uint16_t);
using WriteFn = int16_t (*)(int16_t, const void*, uint16_t);
using PositionFn = int32_t (*)(int16_t, int32_t, int16_t);
using InitFn = void (*)(HWND, int16_t, const char*, const char*);

struct Imports {
    ReorgFn reorgIndexFile = nullptr;
    PathFn createFile = nullptr;
    PathFn deleteFile = nullptr;
    OpenFn openIndexFile = nullptr;
    OpenFn openSeqFile = nullptr;
    HandleFn closeIndexFile = nullptr;
    HandleFn closeFile = nullptr;
    ReadFn readIndexFile = nullptr;
    ReadFn readFile = nullptr;
    WriteIndexFn writeIndexFile = nullptr;
    WriteFn writeFile = nullptr;
    PositionFn positionIndexFile = nullptr;
    PathFn changeDir = nullptr;
    InitFn initVariables = nullptr;
};

Imports imports;
HMODULE module = 0;
// LoadLibrary reports failure with a value below 32.
constexpr HMODULE kFirstValidModule = 32;

template <typename Function> bool bind(HMODULE from, uint16_t ordinal, Function& slot) {
    slot = reinterpret_cast<Function>(GetProcAddress(from, ordinal));
    return slot != nullptr;
}

} // namespace

bool bindRecvault() {
    if (module != 0) {
        return true;
    }
    const HMODULE loaded = LoadLibrary("RECVAULT");
    if (loaded < kFirstValidModule) {
        return false;
    }
    Imports bound;
    const std::array found = {
        bind(loaded, 2, bound.reorgIndexFile), bind(loaded, 4, bound.createFile),
        bind(loaded, 7, bound.deleteFile),     bind(loaded, 9, bound.openIndexFile),
        bind(loaded, 10, bound.openSeqFile),   bind(loaded, 11, bound.closeIndexFile),
        bind(loaded, 12, bound.closeFile),     bind(loaded, 13, bound.readIndexFile),
        bind(loaded, 14, bound.readFile),      bind(loaded, 15, bound.writeIndexFile),
        bind(loaded, 16, bound.writeFile),     bind(loaded, 17, bound.positionIndexFile),
        bind(loaded, 18, bound.changeDir),     bind(loaded, 21, bound.initVariables),
    };
    for (const bool ok : found) {
        if (!ok) {
            // A module without every import is not used at all.
            FreeLibrary(loaded);
            return false;
        }
    }
    imports = bound;
    module = loaded;
    return true;
}

void unbindRecvault() {
    if (module == 0) {
        return;
    }
    imports = Imports{};
    const HMODULE loaded = module;
    module = 0;
    FreeLibrary(loaded);
}

bool recvaultBound() {
    return module != 0;
}

int16_t REORGINDEXFILE() {
    return imports.reorgIndexFile ? imports.reorgIndexFile() : -1;
}
int16_t CREATEFILE(const char* path) {
    return imports.createFile ? imports.createFile(path) : -1;
}
int16_t DELETEFILE(const char* path) {
    return imports.deleteFile ? imports.deleteFile(path) : -1;
}
int16_t OPENINDEXFILE(const char* path, int16_t mode) {
    return imports.openIndexFile ? imports.openIndexFile(path, mode) : -1;
}
int16_t OPENSEQFILE(const char* path, int16_t mode) {
    return imports.openSeqFile ? imports.openSeqFile(path, mode) : -1;
}
int16_t CLOSEINDEXFILE(int16_t handle) {
    return imports.closeIndexFile ? imports.closeIndexFile(handle) : -1;
}
int16_t CLOSEFILE(int16_t handle) {
    return imports.closeFile ? imports.closeFile(handle) : -1;
}
int16_t READINDEXFILE(int16_t handle, void* buffer, uint16_t count) {
    return imports.readIndexFile ? imports.readIndexFile(handle, buffer, count) : -1;
}
int16_t READFILE(int16_t handle, void* buffer, uint16_t count) {
    return imports.readFile ? imports.readFile(handle, buffer, count) : -1;
}
int16_t WRITEINDEXFILE(int16_t handle, RecVaultRecord record, uint16_t count) {
    return imports.writeIndexFile ? imports.writeIndexFile(handle, record, count) : -1;
}
int16_t WRITEFILE(int16_t handle, const void* buffer, uint16_t count) {
    return imports.writeFile ? imports.writeFile(handle, buffer, count) : -1;
}
int32_t POSITIONINDEXFILE(int16_t handle, int32_t offset, int16_t origin) {
    return imports.positionIndexFile ? imports.positionIndexFile(handle, offset, origin) : -1;
}
int16_t CHANGEDIR(const char* path) {
    return imports.changeDir ? imports.changeDir(path) : -1;
}
void RECVAULTINITVARIABLES(HWND owner, int16_t reserved, const char* directory,
                           const char* caption) {
    if (imports.initVariables) {
        imports.initVariables(owner, reserved, directory, caption);
    }
}

} // namespace rv
