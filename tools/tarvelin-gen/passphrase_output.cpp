#include "tools/tarvelin-gen/passphrase_output.h"

#include "generator/batch/password_batch.h"
#include "generator/engines/passphrases.h"
#include "platform/secret_memory.h"

namespace {
constexpr std::size_t kWriteBytes = 1 << 16;

// Writes the lines out whole and wipes them; false when the stream refused them.
bool flushLines(std::FILE* stream, platform::SecretText& lines) {
    const bool written = std::fwrite(lines.data(), 1, lines.size(), stream) == lines.size() &&
                         std::fflush(stream) == 0;
    lines.clear(); // wiped; the room stays for the next lines
    return written;
}
} // namespace

bool writePassphrases(std::FILE* stream, uint64_t count, int words, std::string_view separator) {
    PassphraseDraw draw;
    const std::size_t longest = longestPassphrase(words, separator.size()) + 1;
    platform::SecretText lines;
    lines.reserve(kWriteBytes + longest);
    bool written = true;
    for (uint64_t n = 0; n < count && written; ++n) {
        draw.append(lines, words, separator);
        lines += '\n';
        // The first eight go out at once, so that a stream that refuses everything is found
        // after one batch.
        if (n + 1 == static_cast<uint64_t>(kBatchSlots) || lines.size() + longest > kWriteBytes) {
            written = flushLines(stream, lines);
        }
    }
    return written && flushLines(stream, lines);
}
