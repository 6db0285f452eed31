// The program's imports of RECVAULT: bound by ordinal through the module loader. Until they are
// bound each call fails with -1 (the set-up call does nothing), so a missing module shows up as
// failing file operations rather than as a crash.
#include "recvault/import/recvault_import.h"

#include "platform/module.h"
#include "recvault/recvault_exports.h"

namespace rv {

#define RECVAULT_IMPORT_DEFINITION(function) ImportCall<decltype(&::function)> function;
RECVAULT_IMPORTS(RECVAULT_IMPORT_DEFINITION)
#undef RECVAULT_IMPORT_DEFINITION

namespace {

HMODULE module = 0;
std::string failure;
// LoadLibrary reports failure with a value below 32.
constexpr HMODULE kFirstValidModule = 32;

// Every import's ordinal is one the module's list holds.
#define RECVAULT_IMPORT_ORDINAL(function)                                                          \
    static_assert(recvault_ordinal::function >= 1 &&                                               \
                  recvault_ordinal::function <= recvault_ordinal::all.size());
RECVAULT_IMPORTS(RECVAULT_IMPORT_ORDINAL)
#undef RECVAULT_IMPORT_ORDINAL

template <typename Call> bool bind(HMODULE from, uint16_t ordinal, Call& call) {
    call.bound = reinterpret_cast<typename Call::Function>(GetProcAddress(from, ordinal));
    return call.bound != nullptr;
}

void unbindAll() {
#define RECVAULT_IMPORT_UNBIND(function) function.bound = nullptr;
    RECVAULT_IMPORTS(RECVAULT_IMPORT_UNBIND)
#undef RECVAULT_IMPORT_UNBIND
}

} // namespace

bool bindRecvault() {
    if (module != 0) {
        return true;
    }
    const HMODULE loaded = LoadLibrary("RECVAULT");
    if (loaded < kFirstValidModule) {
        failure = moduleLoadFailure();
        return false;
    }
    bool complete = true;
#define RECVAULT_IMPORT_BIND(function)                                                             \
    complete = bind(loaded, recvault_ordinal::function, function) && complete;
    RECVAULT_IMPORTS(RECVAULT_IMPORT_BIND)
#undef RECVAULT_IMPORT_BIND
    if (!complete) {
        // A module without every import is not used at all.
        unbindAll();
        FreeLibrary(loaded);
        failure = "librecvault.so lacks one of its exports";
        return false;
    }
    failure.clear();
    module = loaded;
    return true;
}

const std::string& bindFailure() {
    return failure;
}

void unbindRecvault() {
    if (module == 0) {
        return;
    }
    unbindAll();
    const HMODULE loaded = module;
    module = 0;
    FreeLibrary(loaded);
}

} // namespace rv
