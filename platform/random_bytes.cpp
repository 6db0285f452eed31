#include "platform/random_bytes.h"
#include "platform/test_hook_state.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/random.h>

namespace platform {
unsigned long long randomBytesGiven = 0;

void systemRandomBytes(void* buffer, std::size_t size) {
    randomBytesGiven += size;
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

} // namespace platform
