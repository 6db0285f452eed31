#pragma once
// The module's ordinals: the one list from which both the module's table of ordinals and the
// program's imports are made, so that each function's type is stated once, in recvault.h.
#include "recvault/recvault.h"

#include <array>
#include <cstdint>

// X(ordinal, function) for every export of RECVAULT.
#define RECVAULT_EXPORTS(X)                                                                        \
    X(1, WEP)                                                                                      \
    X(2, REORGINDEXFILE)                                                                           \
    X(3, CREATEINDEXFILE)                                                                          \
    X(4, CREATEFILE)                                                                               \
    X(5, CFILE)                                                                                    \
    X(6, DELETEINDEXFILE)                                                                          \
    X(7, DELETEFILE)                                                                               \
    X(8, RECREATEINDEXFILE)                                                                        \
    X(9, OPENINDEXFILE)                                                                            \
    X(10, OPENSEQFILE)                                                                             \
    X(11, CLOSEINDEXFILE)                                                                          \
    X(12, CLOSEFILE)                                                                               \
    X(13, READINDEXFILE)                                                                           \
    X(14, READFILE)                                                                                \
    X(15, WRITEINDEXFILE)                                                                          \
    X(16, WRITEFILE)                                                                               \
    X(17, POSITIONINDEXFILE)                                                                       \
    X(18, CHANGEDIR)                                                                               \
    X(19, GETDRIVENR)                                                                              \
    X(20, GETDRIVELETTER)                                                                          \
    X(21, RECVAULTINITVARIABLES)

namespace recvault_ordinal {
#define RECVAULT_ORDINAL_CONSTANT(ordinal, function) inline constexpr uint16_t function = ordinal;
RECVAULT_EXPORTS(RECVAULT_ORDINAL_CONSTANT)
#undef RECVAULT_ORDINAL_CONSTANT

// The ordinals run 1, 2, 3 ... without a gap or a repeat, the order the module's table keeps.
#define RECVAULT_ORDINAL_ENTRY(ordinal, function) ordinal,
inline constexpr std::array<uint16_t, 21> all = {RECVAULT_EXPORTS(RECVAULT_ORDINAL_ENTRY)};
#undef RECVAULT_ORDINAL_ENTRY
constexpr bool consecutive() {
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] != i + 1) {
            return false;
        }
    }
    return true;
}
static_assert(consecutive(), "the ordinals of RECVAULT run from 1 without a gap");
} // namespace recvault_ordinal
