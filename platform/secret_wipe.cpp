#include "platform/secret_wipe.h"

#include <cstring>

namespace platform {
void wipeSecret(void* bytes, std::size_t size) {
    if (bytes != nullptr && size > 0) {
        explicit_bzero(bytes, size);
    }
}

void wipeSecret(std::string& text) {
    // The characters past the size may hold an earlier, longer text.
    text.resize(text.capacity());
    wipeSecret(text.data(), text.size());
    text.clear();
}
} // namespace platform
