#pragma once
// Overwrites passwords in memory before the memory is let go, in a way the compiler keeps.
#include <cstddef>
#include <string>

namespace platform {
void wipeSecret(void* bytes, std::size_t size);
// Overwrites the string's characters (its whole capacity) and empties it.
void wipeSecret(std::string& text);
} // namespace platform
