#include "platform/secret_wipe.h"

#include "platform/secret_memory.h"

namespace platform {
void wipeSecret(void* bytes, std::size_t size) {
    wipe(bytes, size);
}

void wipeSecret(std::string& text) {
    // The characters past the size may hold an earlier, longer text.
    text.resize(text.capacity());
    wipe(text.data(), text.size());
    text.clear();
}
} // namespace platform
