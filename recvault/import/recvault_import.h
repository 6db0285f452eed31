#pragma once
// The program's imports of RECVAULT, bound by ordinal when the program starts. Each call has the
// export's name and the type its declaration in recvault.h gives it; before binding (or when it
// failed) each one returns -1, and the set-up call does nothing.
#include "recvault/recvault.h"

#include <string>
#include <type_traits>

namespace rv {
// Loads RECVAULT and binds every import below; true when every one was found.
bool bindRecvault();
// Why the last bindRecvault failed, for the user ("" when it did not).
const std::string& bindFailure();
// Unloads the module; the loader calls its WEP.
void unbindRecvault();

// One import: callable as the export is, through the address bound to it.
template <typename Function> struct ImportCall;
template <typename Result, typename... Args> struct ImportCall<Result (*)(Args...)> {
    using Function = Result (*)(Args...);
    Function bound = nullptr;

    Result operator()(Args... args) const {
        if (bound != nullptr) {
            return bound(args...);
        }
        if constexpr (!std::is_void_v<Result>) {
            return Result{-1};
        }
    }
};

// X(function) for every export the program calls.
#define RECVAULT_IMPORTS(X)                                                                        \
    X(REORGINDEXFILE)                                                                              \
    X(CREATEFILE)                                                                                  \
    X(DELETEFILE)                                                                                  \
    X(OPENINDEXFILE)                                                                               \
    X(OPENSEQFILE)                                                                                 \
    X(CLOSEINDEXFILE)                                                                              \
    X(CLOSEFILE)                                                                                   \
    X(READINDEXFILE)                                                                               \
    X(READFILE)                                                                                    \
    X(WRITEINDEXFILE)                                                                              \
    X(WRITEFILE)                                                                                   \
    X(POSITIONINDEXFILE)                                                                           \
    X(CHANGEDIR)                                                                                   \
    X(RECVAULTINITVARIABLES)

#define RECVAULT_IMPORT_DECLARATION(function) extern ImportCall<decltype(&::function)> function;
RECVAULT_IMPORTS(RECVAULT_IMPORT_DECLARATION)
#undef RECVAULT_IMPORT_DECLARATION
} // namespace rv
