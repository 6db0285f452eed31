// Modules: shared libraries found by module name, each with an export table of ordinals.
// "RECVAULT" is librecvault.so, looked for beside the running program (the build tree), then in
// the private library folder of an installed tree (bin/../lib/<multiarch>/quorrel), then beside
// libplatform.so itself, then by the loader's own search.
#include "platform/module.h"

#include "platform/handle_table.h"

#include <dlfcn.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Module {
    void* library = nullptr;
    const ModuleExport* exports = nullptr;
    int uses = 0;
};

constexpr HMODULE fileNotFound = 2;
constexpr HMODULE invalidModule = 11;

std::mutex moduleMutex;
thread_local std::string lastFailure;

// The loader's reason for the failure just met.
HMODULE failed(HMODULE code, const std::string& reason) {
    lastFailure = reason;
    return code;
}
std::string loaderReason(const std::string& what) {
    const char* reason = dlerror();
    return reason != nullptr ? std::string(reason) : what;
}
// Up to 31 modules at once. A handle's generation sits above its five slot bits, so handles
// are 32 and above, as on Windows, where smaller numbers are error codes; a module unloaded
// and another loaded never share a handle.
platform::HandleTable<Module, 5> modules;

// "RECVAULT" or "recvault.dll" gives "librecvault.so"; a name that is not a plain word names no
// module, so that a name can never reach another directory.
std::string libraryFile(const char* moduleName) {
    std::string name = moduleName ? moduleName : "";
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        std::string ext = name.substr(dot);
        for (char& c : ext)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (ext == ".dll" || ext == ".exe")
            name.erase(dot);
    }
    if (name.empty())
        return {};
    for (char& c : name) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '_' || c == '-';
        if (!plain)
            return {};
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    }
    return "lib" + name + ".so";
}

std::string programDirectory() {
    std::vector<char> buffer(4096);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return {};
    std::string path(buffer.data(), static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool isFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Where the private libraries lie, seen from the folder of the installed programs; the build
// sets it from its install layout.
#ifndef QUORREL_MODULE_DIR_FROM_PROGRAM
#define QUORREL_MODULE_DIR_FROM_PROGRAM "../lib/quorrel"
#endif

// The folder this library was loaded from: the private library folder of an installed tree,
// wherever the program that loaded it lies (bin/ or libexec/quorrel/).
const char libraryAnchor = 0;

std::string ownLibraryDirectory() {
    Dl_info info{};
    if (dladdr(&libraryAnchor, &info) == 0 || info.dli_fname == nullptr)
        return {};
    std::string path = info.dli_fname;
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<std::string> candidates(const std::string& file) {
    std::vector<std::string> out;
    std::string own = programDirectory();
    if (!own.empty()) {
        out.push_back(own + "/" + file);
        out.push_back(own + "/" QUORREL_MODULE_DIR_FROM_PROGRAM "/" + file);
    }
    if (std::string libraries = ownLibraryDirectory(); !libraries.empty() && libraries != own)
        out.push_back(libraries + "/" + file);
    return out;
}

Module* find(HMODULE handle) {
    return modules.find(handle);
}

} // namespace

HMODULE LoadLibrary(const char* moduleName) {
    lastFailure.clear();
    std::string file = libraryFile(moduleName);
    if (file.empty())
        return failed(fileNotFound, "no module can have that name");
    void* library = nullptr;
    for (const auto& path : candidates(file)) {
        if (!isFile(path))
            continue;
        library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return failed(invalidModule, loaderReason(path + ": cannot be loaded"));
        break;
    }
    if (library == nullptr) {
        // The loader's own search (its cache and LD_LIBRARY_PATH).
        library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return failed(fileNotFound, loaderReason(file + ": not found"));
    }
    auto* exports = static_cast<const ModuleExport*>(dlsym(library, "QuorrelExportTable"));
    if (exports == nullptr) {
        const std::string reason = loaderReason(file + " has no table of ordinals");
        dlclose(library);
        return failed(invalidModule, reason);
    }
    std::lock_guard lock(moduleMutex);
    // A module loaded twice is one module used twice, as on Windows.
    HMODULE known = 0;
    modules.forEach([&](HMODULE handle, Module& m) {
        if (m.library == library) {
            ++m.uses;
            known = handle;
        }
    });
    if (known != 0) {
        dlclose(library); // the loader counted this load too
        return known;
    }
    const HMODULE handle = modules.add(Module{library, exports, 1});
    if (handle == 0) {
        dlclose(library);
        return failed(invalidModule, "too many modules are loaded");
    }
    return handle;
}

std::string moduleLoadFailure() {
    return lastFailure;
}

FARPROC GetProcAddress(HMODULE module, uint16_t ordinal) {
    if (ordinal == 0)
        return nullptr;
    std::lock_guard lock(moduleMutex);
    Module* m = find(module);
    if (m == nullptr)
        return nullptr;
    for (const ModuleExport* row = m->exports; row->ordinal != 0; ++row)
        if (row->ordinal == ordinal)
            return row->function;
    return nullptr;
}

void FreeLibrary(HMODULE module) {
    void* library = nullptr;
    FARPROC exitProcedure = nullptr;
    {
        std::lock_guard lock(moduleMutex);
        Module* m = find(module);
        if (m == nullptr || --m->uses > 0)
            return;
        library = m->library;
        for (const ModuleExport* row = m->exports; row->ordinal != 0; ++row)
            if (row->ordinal == 1)
                exitProcedure = row->function;
        modules.remove(module);
    }
    // The module's exit procedure (ordinal 1) runs before it is unloaded.
    if (exitProcedure != nullptr)
        reinterpret_cast<int16_t (*)(int16_t)>(exitProcedure)(0);
    dlclose(library);
}
