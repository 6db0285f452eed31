// The system's random generator behind the drawing list: uniform draws from every pool and
// for every length, batches with almost no repeat, resets that leave the classic generator and
// the clock alone, and the classic generator back unchanged when selected again.
#include "generator/batch/password_batch.h"
#include "generator/engines/drawing_list.h"
#include "generator/engines/random_source.h"
#include "generator/engines/system_dice.h"
#include "generator/rules/default_pools.h"
#include "generator/rules/password_profile.h"
#include "platform/clock.h"
#include "tests/generator/chi_square.h"
#include "tests/support/generator/single_draws.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {
class SystemSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetToDefaultProfile();
        selectRandomSource(RandomSource::system);
    }
    void TearDown() override {
        selectRandomSource(RandomSource::classic);
        platform::setTickSource({});
    }
};

TEST_F(SystemSourceTest, EveryPoolIsDrawnUniformly) {
    struct Pool {
        char letter;
        std::string own; // empty: the default pool
        int16_t separateCase;
    };
    const Pool pools[] = {
        {'C', "", 0},
        {'C', "", 1},
        {'V', "", 0},
        {'V', "", 1},
        {'D', "", 0},
        {'O', "", 0},
        {'Y', "", 0},
        {'Y', "", 1},
        // Sizes where the classic step is uneven, and the longest own string.
        {'Y', std::string(poolAllMixed.substr(0, 31)), 1},
        {'Y', std::string(poolAllMixed) + std::string(poolAllMixed.substr(0, 66)), 1},
    };
    for (const Pool& pool : pools) {
        setProfileText(passwordProfile.validChars, pool.own);
        passwordProfile.separateCase = pool.separateCase;
        const std::size_t n = classPool(pool.letter).size();
        SCOPED_TRACE(std::string(1, pool.letter) + " of " + std::to_string(n));
        std::vector<uint64_t> counts(n);
        for (std::size_t i = 0; i < n * 2000; ++i) {
            const int16_t index = randomIndex(pool.letter);
            ASSERT_GE(index, 0);
            ASSERT_LT(static_cast<std::size_t>(index), n);
            ++counts[static_cast<std::size_t>(index)];
        }
        const ChiSquare test = chiSquare(counts);
        EXPECT_LT(test.statistic, test.limit);
        // The characters themselves, which a die of the pool's characters rolls: each as
        // often as it stands in the pool.
        std::vector<uint64_t> characters(256);
        std::vector<double> shares(256);
        for (const char ch : classPool(pool.letter)) {
            shares[static_cast<uint8_t>(ch)] += 1.0 / static_cast<double>(n);
        }
        char drawn[2];
        for (std::size_t i = 0; i < n * 2000; ++i) {
            ++characters[static_cast<uint8_t>(drawCharacter(pool.letter, drawn)[0])];
        }
        const ChiSquare characterTest = chiSquare(characters, shares);
        EXPECT_LT(characterTest.statistic, characterTest.limit);
    }
}

TEST_F(SystemSourceTest, BatchPositionsAndLengthsAreUniform) {
    // Random lengths from 1 to 25 over 10 digits, no rule: each length and, at the first
    // position, each digit equally often.
    passwordProfile.createMethod = 1;
    passwordProfile.passwordLength = 25;
    setProfileText(passwordProfile.validChars, "0123456789");
    std::vector<uint64_t> lengths(25);
    std::vector<uint64_t> firsts(10);
    for (int b = 0; b < 10000; ++b) {
        generateBatch();
        for (const auto& slot : passwordBatch) {
            const std::size_t length = std::string(slot.data()).size();
            ASSERT_GE(length, 1u);
            ++lengths[length - 1];
            ++firsts[static_cast<std::size_t>(slot[0] - '0')];
        }
    }
    for (const auto* counts : {&lengths, &firsts}) {
        const ChiSquare test = chiSquare(*counts);
        EXPECT_LT(test.statistic, test.limit);
    }
}

// The 16-character passwords seen, up to a million, as two numbers each in a table of open
// addressing: far quicker than a set of strings for 800,000 of them.
class SeenPasswords {
  public:
    // False when the password was seen before.
    bool insert(const char* password) {
        Key key{};
        std::memcpy(&key.low, password, 8);
        std::memcpy(&key.high, password + 8, 8);
        const std::uint64_t hash =
            (key.low ^ (key.high * 0x9E3779B97F4A7C15ull)) * 0xC2B2AE3D27D4EB4Full;
        for (std::size_t i = hash >> (64 - kBits);; i = (i + 1) & (kSlots - 1)) {
            if (!used_[i]) {
                used_[i] = true;
                keys_[i] = key;
                ++size_;
                return true;
            }
            if (keys_[i].low == key.low && keys_[i].high == key.high)
                return false;
        }
    }
    std::size_t size() const { return size_; }

  private:
    struct Key {
        std::uint64_t low, high;
    };
    static constexpr unsigned kBits = 21;
    static constexpr std::size_t kSlots = std::size_t{1} << kBits;
    std::vector<Key> keys_ = std::vector<Key>(kSlots);
    std::vector<bool> used_ = std::vector<bool>(kSlots);
    std::size_t size_ = 0;
};

TEST_F(SystemSourceTest, ALargeProfileAlmostNeverRepeats) {
    // 16 characters from all 84: about 102 bits, so 800,000 passwords are all different
    // unless the generator is broken. The classic generator can give at most 65,536.
    passwordProfile.createMethod = 2;
    passwordProfile.passwordLength = 16;
    passwordProfile.separateCase = 1;
    setProfileText(passwordProfile.validChars, "");
    SeenPasswords seen;
    std::size_t repeats = 0;
    for (int b = 0; b < 100000; ++b) {
        generateBatch();
        for (const auto& slot : passwordBatch) {
            repeats += seen.insert(slot.data()) ? 0 : 1;
        }
    }
    EXPECT_EQ(seen.size() + repeats, 800000u);
    EXPECT_LE(repeats, 1u);
}

TEST_F(SystemSourceTest, UniquenessHoldsAndResetsTakeNothingFromTheClock) {
    passwordProfile.uniqueAll = 1;
    setProfileText(passwordProfile.passwordMask, "VVVVVV"); // every vowel once
    for (const int16_t policy : {1, 2, 3}) {
        passwordProfile.reseedPolicy = policy;
        setSeed(4242);
        lastSeed = 17;
        int reads = 0;
        platform::setTickSource([&reads] { return static_cast<DWORD>(++reads); });
        generateBatch();
        platform::setTickSource({});
        EXPECT_EQ(reads, 0) << policy; // no clock wait
        EXPECT_EQ(lastSeed, 17) << policy;
        EXPECT_EQ(drawingList.state, 4242u) << policy; // the classic sequence is untouched
        for (const auto& slot : passwordBatch) {
            std::string pw(slot.data());
            std::sort(pw.begin(), pw.end());
            EXPECT_EQ(pw, "AEIOUY");
        }
    }
}

TEST_F(SystemSourceTest, ClassicAgainGivesTheClassicBatch) {
    selectRandomSource(RandomSource::classic);
    platform::setTickSource(platform::steppingClock(500));
    lastSeed = 0;
    generateBatch();
    const PasswordBatch classic = passwordBatch;
    selectRandomSource(RandomSource::system);
    generateBatch();
    EXPECT_EQ(currentRandomSource(), RandomSource::system);
    selectRandomSource(RandomSource::classic);
    platform::setTickSource(platform::steppingClock(500));
    lastSeed = 0;
    generateBatch();
    EXPECT_EQ(passwordBatch, classic);
    EXPECT_EQ(currentRandomSource(), RandomSource::classic);
}

// Scripted words for a die, in order; the die's word source takes them one by one.
std::vector<uint64_t> scriptedWords;
std::size_t wordsTaken = 0;
uint64_t nextScriptedWord() {
    return scriptedWords.at(wordsTaken++);
}

TEST(SystemDice, RangesAndEdges) {
    EXPECT_EQ(SystemDice(0).next(), 0u);
    EXPECT_EQ(SystemDice(1).next(), 0u);
    // A power of two and a size of three quarters of the word range, where rejection matters
    // most.
    for (const uint32_t n : {2u, 256u, 3221225472u}) {
        SystemDice die(n);
        for (int i = 0; i < 1000; ++i) {
            ASSERT_LT(die.next(), n);
        }
    }
    SystemDice die(3221225472u);
    uint64_t low = 0;
    for (int i = 0; i < 4000; ++i) {
        low += die.next() < 1073741824u ? 1 : 0;
    }
    // A third of the outcomes lie in the lowest third; a plain remainder of a 32-bit word
    // would put half of them there.
    EXPECT_NEAR(static_cast<double>(low) / 4000.0, 1.0 / 3.0, 0.05);
}

TEST(SystemDice, ABoundOfOneTakesNoWords) {
    scriptedWords.clear();
    wordsTaken = 0;
    SystemDice die(1, nextScriptedWord);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(die.next(), 0u);
    }
    EXPECT_EQ(wordsTaken, 0u);
}

// The numbers of each word against the closed form of the method: the base-bound digits of
// floor(x * p / 2^64) for p = bound^k, most significant first, where the word is accepted
// exactly when the low 64 bits of x * p are at least 2^64 mod p.
TEST(SystemDice, DigitsAndRejectionsFollowTheClosedForm) {
    __extension__ typedef unsigned __int128 Wide;
    struct Case {
        uint32_t bound;
        unsigned perWord; // the best yield for the bound
    };
    const Case cases[] = {{2, 63}, {6, 23}, {20, 14}, {84, 10}, {3221225472u, 2}, {4294967295u, 2}};
    std::mt19937_64 random(2024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bound);
        scriptedWords.clear();
        wordsTaken = 0;
        // Words from all over the range, and words just below and at the edge of rejection.
        Wide p = 1;
        for (unsigned i = 0; i < c.perWord; ++i) {
            p *= c.bound;
        }
        const auto product = static_cast<uint64_t>(p);
        const uint64_t rejectBelow = (0 - product) % product;
        for (int i = 0; i < 3000; ++i) {
            scriptedWords.push_back(random());
        }
        // x * p mod 2^64 = 0 for x = 0: always refused, unless nothing is refused at all.
        scriptedWords.push_back(0);
        scriptedWords.push_back(random());
        // The word whose low product is rejectBelow itself, the least that is accepted, and the
        // one whose low product is the greatest below it, the last that is refused. With p =
        // 2^s * q, q odd, the low products are the multiples of 2^s, and rejectBelow is one.
        const unsigned s = static_cast<unsigned>(std::countr_zero(product));
        const uint64_t q = product >> s;
        uint64_t inverse = q; // of q modulo 2^64, by Newton's iteration
        for (int i = 0; i < 6; ++i) {
            inverse *= 2 - q * inverse;
        }
        const auto wordFor = [&](uint64_t low) { return (low >> s) * inverse; };
        const uint64_t atEdge = wordFor(rejectBelow);
        ASSERT_EQ(static_cast<uint64_t>(Wide{atEdge} * product), rejectBelow);
        scriptedWords.push_back(atEdge);
        if (rejectBelow > 0) {
            const uint64_t below = wordFor(rejectBelow - (uint64_t{1} << s));
            ASSERT_LT(static_cast<uint64_t>(Wide{below} * product), rejectBelow);
            scriptedWords.push_back(below);
        }
        scriptedWords.push_back(random());
        SystemDice die(c.bound, nextScriptedWord);
        ASSERT_EQ(die.perWord(), c.perWord);
        std::vector<uint32_t> expected;
        std::size_t refused = 0;
        for (const uint64_t x : scriptedWords) {
            const Wide m = Wide{x} * product;
            if (static_cast<uint64_t>(m) < rejectBelow) {
                ++refused;
                continue;
            }
            auto v = static_cast<uint64_t>(m >> 64);
            std::vector<uint32_t> digits(c.perWord);
            for (unsigned i = c.perWord; i-- > 0;) {
                digits[i] = static_cast<uint32_t>(v % c.bound);
                v /= c.bound;
            }
            expected.insert(expected.end(), digits.begin(), digits.end());
        }
        if (rejectBelow > 0) {
            EXPECT_GE(refused, 2u); // the zero word and the word just below the edge at least
        }
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(die.next(), expected[i]) << "number " << i;
        }
        EXPECT_EQ(wordsTaken, scriptedWords.size());
    }
}

TEST(SystemDice, EachBoundIsUniformAndNumbersOfOneWordAreIndependent) {
    // Every number alone, and every pair of consecutive numbers, most of which come from one
    // word: a fault in the digits would make neighbours depend on each other.
    for (const uint32_t bound : {2u, 3u, 6u, 20u, 22u, 84u, 150u}) {
        SCOPED_TRACE(bound);
        SystemDice die(bound);
        std::vector<uint64_t> singles(bound);
        std::vector<uint64_t> pairs(static_cast<std::size_t>(bound) * bound);
        const std::size_t draws = std::max<std::size_t>(pairs.size() * 200, 20000);
        uint32_t previous = die.next();
        for (std::size_t i = 0; i < draws; ++i) {
            const uint32_t roll = die.next();
            ASSERT_LT(roll, bound);
            ++singles[roll];
            ++pairs[static_cast<std::size_t>(previous) * bound + roll];
            previous = roll;
        }
        for (const auto* counts : {&singles, &pairs}) {
            const ChiSquare test = chiSquare(*counts);
            EXPECT_LT(test.statistic, test.limit);
        }
    }
    // A bound of three quarters of the word range, in 16 equal parts.
    SystemDice die(3221225472u);
    std::vector<uint64_t> parts(16);
    for (int i = 0; i < 64000; ++i) {
        ++parts[die.next() / 201326592u];
    }
    const ChiSquare test = chiSquare(parts);
    EXPECT_LT(test.statistic, test.limit);
}
} // namespace
