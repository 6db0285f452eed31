#include "tools/tarvelin-gen/passphrase_output.h"

#include "generator/batch/password_batch.h"
#include "generator/engines/passphrases.h"
#include "platform/secret_memory.h"

bool writePassphrases(OutputBuffer& out, uint64_t count, int words, std::string_view separator) {
    PassphraseDraw draw;
    platform::SecretText line;
    line.reserve(longestPassphrase(words, separator.size()) + 1);
    for (uint64_t n = 0; n < count && !out.failed(); ++n) {
        line.clear(); // wiped
        draw.append(line, words, separator);
        line += '\n';
        out.append(line);
        if (n + 1 == static_cast<uint64_t>(kBatchSlots)) {
            out.flush();
        }
    }
    return !out.failed();
}
