#pragma once
// Passphrases: words of the EFF large word list, each drawn uniformly and independently with
// the system's random generator (the classic generator draws none), joined by a separator.
#include "generator/engines/system_dice.h"
#include "platform/secret_memory.h"

#include <cstdint>
#include <string_view>

inline constexpr int kFewestPassphraseWords = 1;
inline constexpr int kMostPassphraseWords = 20;
inline constexpr int kDefaultPassphraseWords = 6;
inline constexpr std::string_view kDefaultPassphraseSeparator = "-";

class PassphraseDraw {
  public:
    // Without a source the words' indices come from the system's random generator; a test
    // gives one.
    explicit PassphraseDraw(SystemDice::WordSource words = nullptr);

    // The index of the next word, 0 to kPassphraseWordCount - 1, every one equally likely.
    uint32_t nextWordIndex() { return dice_.next(); }
    // Appends a passphrase of `words` words joined by the separator.
    void append(platform::SecretText& out, int words, std::string_view separator);

  private:
    SystemDice dice_;
};

// The most bytes a passphrase takes with a separator of that many bytes.
std::size_t longestPassphrase(int words, std::size_t separatorBytes);
// What each word adds: log2 7776, about 12.925 bits. A passphrase of N words is worth N times
// as much: every passphrase is as likely as the next.
double passphraseBits(int words);
