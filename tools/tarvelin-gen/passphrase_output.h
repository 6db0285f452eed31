#pragma once
// Passphrases on standard output, one a line, through the tool's one output buffer, which
// wipes what it has written.
#include "tools/tarvelin-gen/output_buffer.h"

#include <cstdint>
#include <string_view>

// Gathers count passphrases of `words` words joined by the separator (UTF-8) into out; false
// once a write was refused, after which nothing more is drawn. The first eight go out at once,
// so that an output that refuses everything is found after one batch.
bool writePassphrases(OutputBuffer& out, uint64_t count, int words, std::string_view separator);
