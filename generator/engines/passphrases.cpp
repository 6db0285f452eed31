/*
 * Builds passphrases by rolling a die with one face per listed word, and gives their greatest
 * length and their bits.
 */
#include "generator/engines/passphrases.h"

#include "generator/engines/passphrase_words.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr std::size_t kLongestWord = 9;
} // namespace

PassphraseDraw::PassphraseDraw(SystemDice::WordSource words)
    : dice_(static_cast<uint32_t>(kPassphraseWordCount), words) {}

void PassphraseDraw::append(platform::SecretText& out, int words, std::string_view separator) {
    for (int w = 0; w < words; ++w) {
        if (w > 0) {
            out.append(separator);
        }
        out.append(passphraseWord(nextWordIndex()));
    }
}

std::size_t longestPassphrase(int words, std::size_t separatorBytes) {
    const auto n = static_cast<std::size_t>(std::max(words, 0));
    // Six words with a one-byte separator take at most 6 * 9 + 5 = 59 bytes; with zero words, n -
    // 1 would wrap.
    return n * kLongestWord + (n > 0 ? (n - 1) * separatorBytes : 0);
}

double passphraseBits(int words) {
    return words * std::log2(static_cast<double>(kPassphraseWordCount));
}
