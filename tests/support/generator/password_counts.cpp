#include "tests/support/generator/password_counts.h"

PasswordCount passwordCountOf(uint64_t n) {
    PasswordCount count(static_cast<uint32_t>(n >> 32));
    count *= 0x10000u;
    count *= 0x10000u;
    count += PasswordCount(static_cast<uint32_t>(n));
    return count;
}
