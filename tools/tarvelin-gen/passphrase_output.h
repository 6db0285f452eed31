#pragma once
// Passphrases on standard output, one a line, written in large pieces and wiped once written.
#include <cstdint>
#include <cstdio>
#include <string_view>

// Writes count passphrases of `words` words joined by the separator (UTF-8); false when the
// stream refused them, at the first refused write (the first eight go out at once).
bool writePassphrases(std::FILE* stream, uint64_t count, int words, std::string_view separator);
