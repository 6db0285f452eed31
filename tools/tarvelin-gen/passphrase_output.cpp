#include "tools/tarvelin-gen/passphrase_output.h"

#include "generator/passphrases.h"
#include "generator/password_batch.h"
#include "platform/secret_wipe.h"

#include <string>

namespace {
constexpr std::size_t kWriteBytes = 1 << 16;

// Writes the lines out whole and wipes them; false when the stream refused them.
bool flushLines(std::FILE* stream, std::string& lines) {
    const bool written = std::fwrite(lines.data(), 1, lines.size(), stream) == lines.size() &&
                         std::fflush(stream) == 0;
    // The string keeps its capacity, so the next lines need no new block.
    platform::wipeSecret(lines);
    return written;
}
} // namespace

bool writePassphrases(std::FILE* stream, uint64_t count, int words, std::string_view separator) {
    PassphraseDraw draw;
    const std::size_t longest = longestPassphrase(words, separator.size()) + 1;
    std::string lines;
    // Room for every line before a write, so that no growth leaves a copy behind.
    lines.reserve(kWriteBytes + longest);
    bool written = true;
    for (uint64_t n = 0; n < count && written; ++n) {
        draw.append(lines, words, separator);
        lines += '\n';
        if (n + 1 == static_cast<uint64_t>(kBatchSlots) || lines.size() + longest > kWriteBytes) {
            written = flushLines(stream, lines);
        }
    }
    if (written) {
        written = flushLines(stream, lines);
    }
    platform::wipeSecret(lines);
    return written;
}
