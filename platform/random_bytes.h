#pragma once
// Bytes from the kernel's random generator.
#include <cstddef>

namespace platform {
// Fills the buffer from getrandom, waiting for the kernel's pool at boot and reading again when
// interrupted or given fewer bytes. Ends the process when the kernel gives none: a password
// must never silently come from something weaker.
void systemRandomBytes(void* buffer, std::size_t size);
// How many bytes systemRandomBytes has given this process, for a benchmark's count.
unsigned long long systemRandomBytesGiven();
} // namespace platform
