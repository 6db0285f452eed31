#include "platform/random_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/random.h>

namespace platform {
namespace {
unsigned long long given = 0;
} // namespace

void systemRandomBytes(void* buffer, std::size_t size) {
    given += size;
    auto* at = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const ssize_t got = getrandom(at, size, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::fputs("The system's random generator cannot be read.\n", stderr);
            std::abort();
        }
        at += got;
        size -= static_cast<std::size_t>(got);
    }
}

unsigned long long systemRandomBytesGiven() {
    return given;
}
} // namespace platform
