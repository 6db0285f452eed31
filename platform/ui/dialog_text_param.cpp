// Tokens for the texts that cross SendMessage in a 32-bit lParam.
#include "platform/dialog.h"

#include <array>

namespace {

constexpr std::size_t slots = 4096;

struct TokenTable {
    std::array<char*, slots> addresses{};
    std::size_t next = 0;
};

TokenTable& table() {
    static TokenTable t;
    return t;
}

} // namespace

LPARAM textParam(const char* text) {
    if (!text) {
        return 0;
    }
    TokenTable& t = table();
    const std::size_t slot = t.next;
    t.next = (t.next + 1) % slots;
    // The layer only reads through texts it was given as const, and only writes through the
    // buffers of WM_GETTEXT and LB_GETTEXT, which the caller handed out for writing.
    t.addresses[slot] = const_cast<char*>(text);
    return static_cast<LPARAM>(slot + 1);
}

char* textFromParam(LPARAM lParam) {
    if (lParam <= 0 || static_cast<std::size_t>(lParam) > slots) {
        return nullptr;
    }
    return table().addresses[static_cast<std::size_t>(lParam) - 1];
}
