// Whole passwords from the system's words: each word's characters against the closed form of
// the method with mixed bounds, across the ends of passwords and with refused words; and the
// batches of fixed-length profiles, with and without uniqueness rules, uniform at every
// position and in every pair of neighbouring positions.
#include "generator/batch/password_batch.h"
#include "generator/engines/random_source.h"
#include "generator/engines/system_stream.h"
#include "generator/rules/default_pools.h"
#include "generator/rules/password_profile.h"
#include "tests/generator/chi_square.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {
__extension__ typedef unsigned __int128 Wide;

std::vector<uint64_t> scriptedWords;
std::size_t wordsTaken = 0;
uint64_t nextScriptedWord() {
    return scriptedWords.at(wordsTaken++);
}

// A pool of n different bytes, starting anywhere in the 1252 range above the control
// characters.
std::string poolOf(std::size_t n, unsigned first) {
    std::string pool;
    for (std::size_t i = 0; i < n; ++i) {
        pool.push_back(static_cast<char>(0x20 + (first + i) % 0xE0));
    }
    return pool;
}

// A word at start s serves perWord(s) positions with bounds n1 ... nk, B their product: it is
// refused exactly when the low 64 bits of x * B fall below 2^64 mod B, and otherwise gives the
// digits of floor(x * B / 2^64) in the mixed base, the first position's most significant.
TEST(SystemPasswordStream, CharactersAndRefusalsFollowTheClosedForm) {
    const std::vector<std::vector<std::size_t>> cases = {
        {20, 6, 20, 6, 20, 22, 10}, // the default mask's pools
        {84},
        {2},
        {1},
        {1, 84, 1},
        {150, 150, 3},
        std::vector<std::size_t>(25, 84),
        {7,   1, 255, 2, 31, 151, 13, 58, 40, 12, 10, 22, 84,
         150, 6, 20,  3, 5,  9,   11, 17, 19, 23, 29, 255},
    };
    std::mt19937_64 random(7);
    for (const std::vector<std::size_t>& sizes : cases) {
        const std::size_t length = sizes.size();
        SCOPED_TRACE("length " + std::to_string(length) + ", first pool " +
                     std::to_string(sizes[0]));
        std::vector<std::string> pools;
        for (std::size_t j = 0; j < length; ++j) {
            pools.push_back(poolOf(sizes[j], static_cast<unsigned>(j * 37)));
        }
        scriptedWords.clear();
        wordsTaken = 0;
        for (int i = 0; i < 2000; ++i) {
            // Now and then a zero word, which is refused unless the product is a power of two.
            scriptedWords.push_back(i % 97 == 0 ? 0 : random());
        }
        SystemPasswordStream stream(pools, nextScriptedWord);
        ASSERT_EQ(stream.length(), length);
        std::string expected;
        std::size_t start = 0;
        std::size_t refused = 0;
        bool refusable = false; // some product is not a power of two
        for (const uint64_t x : scriptedWords) {
            const unsigned k = stream.perWord(start);
            ASSERT_GE(k, 1u);
            Wide product = 1;
            for (unsigned i = 0; i < k; ++i) {
                product *= sizes[(start + i) % length];
            }
            ASSERT_LT(product, Wide{1} << 64);
            const auto p = static_cast<uint64_t>(product);
            const Wide m = Wide{x} * p;
            refusable = refusable || (0 - p) % p != 0;
            if (static_cast<uint64_t>(m) < (0 - p) % p) {
                ++refused;
                continue;
            }
            auto q = static_cast<uint64_t>(m >> 64);
            std::string characters(k, '\0');
            for (unsigned i = k; i-- > 0;) {
                const std::size_t position = (start + i) % length;
                characters[i] = pools[position][q % sizes[position]];
                q /= sizes[position];
            }
            expected += characters;
            start = (start + k) % length;
        }
        if (refusable) {
            EXPECT_GE(refused, 1u); // the zero words at least
        }
        const std::size_t passwords = expected.size() / length;
        ASSERT_GE(passwords, 10u);
        std::vector<const char*> handedOut; // since the last wipe, all where they were
        for (std::size_t n = 0; n < passwords; ++n) {
            const char* record = stream.next();
            ASSERT_EQ(std::string(record, length), expected.substr(n * length, length))
                << "password " << n;
            for (std::size_t j = length; j < kSlotSize; ++j) {
                ASSERT_EQ(record[j], '\0') << "password " << n;
            }
            if (!handedOut.empty() && handedOut.back() + kSlotSize != record) {
                handedOut.clear(); // refilled in between
            }
            handedOut.push_back(record);
            if (n % 5 == 4) {
                stream.wipeHandedOut();
                for (const char* gone : handedOut) {
                    ASSERT_EQ(std::string(gone, kSlotSize), std::string(kSlotSize, '\0'));
                }
                handedOut.clear();
            }
        }
    }
}

class FixedLengthBatches : public ::testing::Test {
  protected:
    void SetUp() override {
        resetToDefaultProfile();
        selectRandomSource(RandomSource::system);
    }
    void TearDown() override { selectRandomSource(RandomSource::classic); }

    // The characters of each position, and of each pair of neighbouring positions (the last
    // of a password with the first of the next), over that many batches.
    struct Counts {
        std::vector<std::vector<uint64_t>> positions;
        std::vector<std::vector<uint64_t>> pairs;
    };
    static Counts count(const std::vector<std::string>& pools, int batches) {
        const std::size_t length = pools.size();
        Counts counts;
        for (std::size_t j = 0; j < length; ++j) {
            counts.positions.emplace_back(pools[j].size());
            counts.pairs.emplace_back(pools[j].size() * pools[(j + 1) % length].size());
        }
        const auto indexOf = [&](std::size_t j, char ch) {
            const std::size_t at = pools[j].find(ch);
            EXPECT_NE(at, std::string::npos) << "position " << j;
            return at == std::string::npos ? 0 : at;
        };
        // The character before, at the position before, across the end of a password.
        std::size_t before = 0;
        bool first = true;
        for (int b = 0; b < batches; ++b) {
            generateBatch();
            for (const auto& slot : passwordBatch) {
                const std::string text(slot.data());
                EXPECT_EQ(text.size(), length);
                if (text.size() != length) {
                    return counts;
                }
                for (std::size_t j = 0; j < length; ++j) {
                    const std::size_t at = indexOf(j, text[j]);
                    ++counts.positions[j][at];
                    if (!first) {
                        ++counts.pairs[(j + length - 1) % length][before * pools[j].size() + at];
                    }
                    before = at;
                    first = false;
                }
            }
        }
        return counts;
    }
    static std::string poolOfClass(char letter) { return std::string(classPool(letter)); }
    static std::vector<std::string> poolsOfMask(const std::string& mask) {
        std::vector<std::string> pools;
        for (const char letter : mask) {
            pools.push_back(poolOfClass(letter));
        }
        return pools;
    }
    // Every position, and every pair of neighbours, is an even spread over its outcomes.
    static void expectPositionsAndNeighboursUniform(const std::vector<std::string>& pools) {
        const Counts counts = count(pools, 12000);
        for (std::size_t j = 0; j < pools.size(); ++j) {
            SCOPED_TRACE("position " + std::to_string(j));
            expectUniform(counts.positions[j]);
            expectUniform(counts.pairs[j]);
        }
    }
    static void expectUniform(const std::vector<uint64_t>& counts,
                              const std::vector<double>& shares) {
        const ChiSquare test = chiSquare(counts, shares);
        EXPECT_LT(test.statistic, test.limit);
    }
    static void expectUniform(const std::vector<uint64_t>& counts) {
        expectUniform(counts, std::vector<double>(counts.size(), 1.0 / counts.size()));
    }
};

TEST_F(FixedLengthBatches, WithoutRulesEveryPositionAndNeighbourIsUniform) {
    struct Case {
        int16_t createMethod;
        const char* mask;
        int16_t length;
        const char* own;
    };
    // The default mask, and random characters of a fixed length from an own string of a
    // size that a word splits unevenly.
    for (const Case& c : {Case{0, "CVCVCOD", 0, ""}, Case{2, "", 3, "ABCDEFGHIJKLMNOPQRSTU"}}) {
        SCOPED_TRACE(c.mask);
        passwordProfile.uniqueConsonants = 0;
        passwordProfile.uniqueVowels = 0;
        passwordProfile.createMethod = c.createMethod;
        passwordProfile.passwordLength = c.length;
        setProfileText(passwordProfile.passwordMask, c.mask);
        setProfileText(passwordProfile.validChars, c.own);
        const std::vector<std::string> pools =
            c.createMethod == 2
                ? std::vector<std::string>(static_cast<std::size_t>(c.length), poolOfClass('Y'))
                : poolsOfMask(c.mask);
        expectPositionsAndNeighboursUniform(pools);
    }
}

TEST_F(FixedLengthBatches, UnderTheDefaultRulesPositionsStayUniformAndNeverRepeat) {
    // Consonants and vowels each unique: every position is still uniform over its pool, the
    // two vowels are an even spread over the ordered pairs of different vowels, and the
    // neighbours of different classes are independent.
    const std::vector<std::string> pools = poolsOfMask("CVCVCOD");
    expectPositionsAndNeighboursUniform(pools);
    std::vector<uint64_t> vowels(36);
    std::vector<double> shares(36);
    for (std::size_t a = 0; a < 6; ++a) {
        for (std::size_t b = 0; b < 6; ++b) {
            shares[a * 6 + b] = a == b ? 0.0 : 1.0 / 30.0;
        }
    }
    for (int b = 0; b < 20000; ++b) {
        generateBatch();
        for (const auto& slot : passwordBatch) {
            const std::size_t first = pools[1].find(slot[1]);
            const std::size_t second = pools[3].find(slot[3]);
            ASSERT_LT(first, 6u);
            ASSERT_LT(second, 6u);
            ++vowels[first * 6 + second];
            ASSERT_NE(slot[0], slot[2]);
            ASSERT_NE(slot[0], slot[4]);
            ASSERT_NE(slot[2], slot[4]);
        }
    }
    expectUniform(vowels, shares);
}

TEST_F(FixedLengthBatches, EveryOrderOfAWholePoolIsEquallyLikely) {
    // Six different vowels in six places: each of the 720 orders as often, and a password's
    // last vowel independent of the next password's first.
    passwordProfile.uniqueAll = 1;
    setProfileText(passwordProfile.passwordMask, "VVVVVV");
    const std::string vowels(classPool('V'));
    std::map<std::string, uint64_t> orders;
    std::vector<uint64_t> across(36);
    int last = -1;
    for (int b = 0; b < 20000; ++b) {
        generateBatch();
        for (const auto& slot : passwordBatch) {
            const std::string text(slot.data());
            ++orders[text];
            const auto first = static_cast<int>(vowels.find(text.front()));
            if (last >= 0) {
                ++across[static_cast<std::size_t>(last * 6 + first)];
            }
            last = static_cast<int>(vowels.find(text.back()));
        }
    }
    ASSERT_EQ(orders.size(), 720u);
    std::vector<uint64_t> counts;
    for (const auto& [order, n] : orders) {
        std::string sorted = order;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, "AEIOUY") << order;
        counts.push_back(n);
    }
    expectUniform(counts);
    expectUniform(across);
}

TEST_F(FixedLengthBatches, RulesOverSharedCharactersStillHold) {
    // Pools that share characters with a covered pool, or are covered only in part: no
    // character under its position's rule repeats one before it, and every batch ends.
    struct Case {
        int16_t createMethod;
        const char* mask;
        const char* own;
        int16_t uniqueAll;
    };
    const Case cases[] = {
        {0, "ZCZCZC", "", 0}, // the other letters draw consonants under no rule
        {2, "", "ABC~^_", 1}, // three of the own characters fall under the rule
        {0, "CCCCCY", "", 1}, // the whole pool shares the consonants
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + c.own);
        passwordProfile.createMethod = c.createMethod;
        passwordProfile.passwordLength = 6;
        passwordProfile.uniqueAll = c.uniqueAll;
        setProfileText(passwordProfile.passwordMask, c.mask);
        setProfileText(passwordProfile.validChars, c.own);
        for (int b = 0; b < 2000; ++b) {
            generateBatch();
            for (const auto& slot : passwordBatch) {
                const std::string text(slot.data());
                ASSERT_EQ(text.size(), 6u);
                for (std::size_t i = 0; i < text.size(); ++i) {
                    const char letter = c.createMethod == 2 ? 'Y' : c.mask[i];
                    if (subjectToUniqueness(text[i], letter) == 1) {
                        ASSERT_EQ(text.find(text[i]), i) << text;
                    }
                }
            }
        }
    }
}

} // namespace
