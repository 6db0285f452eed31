// Passphrases: the word list the build embeds, how the words are joined, and real draws of
// the system's generator, every word equally likely at every position and each position
// independent of the others.
#include "generator/engines/passphrase_words.h"
#include "generator/engines/passphrases.h"
#include "tests/generator/chi_square.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
TEST(PassphraseWordsTest, TheListIsTheEffLargeWordList) {
    // A set drops duplicates, so its size below counts different words, not entries read.
    std::set<std::string> words;
    std::vector<std::string> hyphenated;
    for (std::size_t i = 0; i < kPassphraseWordCount; ++i) {
        const std::string word(passphraseWord(i));
        ASSERT_GE(word.size(), 3u) << i;
        // The upper bound matters beyond this list: longestPassphrase() is checked below against
        // nine characters a word, and a longer word would break that limit.
        ASSERT_LE(word.size(), 9u) << i;
        ASSERT_EQ(word.find_first_not_of("abcdefghijklmnopqrstuvwxyz-"), std::string::npos) << i;
        if (word.find('-') != std::string::npos) {
            // These words contain the "-" that may also be a separator, so a phrase joined by "-"
            // cannot always be split back into its words.
            hyphenated.push_back(word);
        }
        words.insert(word);
    }
    EXPECT_EQ(words.size(), 7776u); // all different
    EXPECT_EQ(passphraseWord(0), "abacus");
    EXPECT_EQ(passphraseWord(7775), "zoom");
    EXPECT_EQ(hyphenated, (std::vector<std::string>{"drop-down", "felt-tip", "t-shirt", "yo-yo"}));
    // log2(7776) is about 12.925 bits a word, and six independent words give six times that,
    // 77.55.
    EXPECT_NEAR(passphraseBits(1), 12.925, 0.0005);
    EXPECT_NEAR(passphraseBits(6), 77.55, 0.005);
}

// Scripted words, from the start again whenever the state is set to 0.
uint64_t scriptedState = 0;
// Adding an odd constant modulo 2^64 visits every value before one repeats, and unsigned overflow
// is well defined. The sequence depends on scriptedState alone, so resetting it replays the same
// words.
uint64_t nextScripted() {
    scriptedState += 0x9E3779B97F4A7C15u;
    return scriptedState;
}

TEST(PassphraseDrawTest, WordsAreJoinedByTheSeparator) {
    // The separators cover none at all, several characters, and one character of two bytes, since
    // size() counts bytes.
    for (const std::string separator : {"-", "", " ", "+=+=", "\xC2\xB7"}) {
        for (const int words : {1, 2, 6, 20}) {
            scriptedState = 0;
            PassphraseDraw draw(nextScripted);
            platform::SecretText phrase;
            draw.append(phrase, words, separator);
            // Both draws must start from the same state. The second takes bare indices one at a
            // time, so the match also shows that append() uses the words in order.
            scriptedState = 0;
            PassphraseDraw same(nextScripted);
            std::string expected;
            for (int w = 0; w < words; ++w) {
                expected +=
                    (w > 0 ? separator : "") + std::string(passphraseWord(same.nextWordIndex()));
            }
            EXPECT_EQ(phrase.view(), expected);
            EXPECT_LE(phrase.size(), longestPassphrase(words, separator.size()));
        }
    }
    EXPECT_EQ(longestPassphrase(20, 4), 20u * 9 + 19 * 4);
}

TEST(PassphraseDrawTest, EveryWordIsEquallyLikelyAndEachPositionIndependent) {
    std::map<std::string, uint32_t> indexOf;
    for (std::size_t i = 0; i < kPassphraseWordCount; ++i) {
        indexOf[std::string(passphraseWord(i))] = static_cast<uint32_t>(i);
    }
    constexpr int kWords = 6;
    constexpr int kPhrases = 200000;
    PassphraseDraw draw; // the system's random generator
    // Each of the 7776 cells expects about 25.7 of the 200,000 draws.
    std::vector<std::vector<uint64_t>> byPosition(kWords,
                                                  std::vector<uint64_t>(kPassphraseWordCount));
    // The pairs of each later position with the first, as the word's index modulo 16
    // (7776 = 16 x 486, so each residue is equally likely).
    std::vector<std::vector<uint64_t>> pairs(kWords, std::vector<uint64_t>(256));
    platform::SecretText drawn;
    for (int n = 0; n < kPhrases; ++n) {
        drawn.clear();
        draw.append(drawn, kWords, " ");
        const std::string_view phrase = drawn.view();
        uint32_t first = 0;
        std::size_t at = 0;
        for (int w = 0; w < kWords; ++w) {
            // After the last word find() returns npos, which min() turns into the end of the
            // phrase.
            const std::size_t end = std::min(phrase.find(' ', at), phrase.size());
            const auto found = indexOf.find(std::string(phrase.substr(at, end - at)));
            ASSERT_NE(found, indexOf.end()) << phrase;
            const uint32_t index = found->second;
            ++byPosition[static_cast<std::size_t>(w)][index];
            if (w == 0) {
                first = index;
            } else {
                // Two residues of 16 make one of 256 cells: a first index of 35 and a later one of
                // 21 leave 3 and 5, cell 3 x 16 + 5 = 53. Each cell expects about 781 draws, where
                // a table of whole index pairs would be far too sparse to test.
                ++pairs[static_cast<std::size_t>(w)][(first % 16) * 16 + index % 16];
            }
            at = end + 1;
        }
    }
    for (int w = 0; w < kWords; ++w) {
        const ChiSquare words = chiSquare(byPosition[static_cast<std::size_t>(w)]);
        EXPECT_LT(words.statistic, words.limit) << "position " << w;
        // Position 0 has no pair with itself, so its row stays empty and is not tested.
        if (w > 0) {
            const ChiSquare together = chiSquare(pairs[static_cast<std::size_t>(w)]);
            EXPECT_LT(together.statistic, together.limit) << "positions 0 and " << w;
        }
    }
}
} // namespace
