// Passwords that hold every kind of character: the kinds, the refusals, the exact figures
// against an enumeration of every password on small pools, and the draws themselves.
#include "generator/batch/every_kind_batch.h"
#include "generator/batch/password_batch.h"
#include "generator/engines/random_source.h"
#include "generator/rules/character_kinds.h"
#include "generator/rules/excluded_characters.h"
#include "generator/rules/look_alikes.h"
#include "generator/rules/password_profile.h"
#include "generator/strength/every_kind_strength.h"
#include "tests/generator/chi_square.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

namespace {
class EveryKindTest : public ::testing::Test {
  protected:
    void SetUp() override { resetToDefaultProfile(); }
    void TearDown() override {
        leaveOutLookAlikes(false);
        excludeCharacters("");
        selectRandomSource(RandomSource::classic);
    }
    static void fixed(std::string_view validChars, int16_t length, int16_t uniqueAll = 0) {
        passwordProfile.createMethod = 2;
        passwordProfile.passwordLength = length;
        passwordProfile.uniqueAll = uniqueAll;
        setProfileText(passwordProfile.validChars, validChars);
    }
};

TEST_F(EveryKindTest, EachCharacterHasItsKind) {
    EXPECT_EQ(kindsOf("A"), kindOf('Z'));
    EXPECT_EQ(kindCount(kindsOf("AZ")), 1);
    EXPECT_EQ(kindCount(kindsOf("Aa")), 2);
    EXPECT_EQ(kindCount(kindsOf("Aa0")), 3);
    EXPECT_EQ(kindCount(kindsOf("Aa9 ")), 4);
    // Every character that is no letter or digit is another character: the space and the pound
    // sign too.
    EXPECT_EQ(kindOf(' '), kindOf('\xA3'));
    EXPECT_EQ(kindOf('!'), kindOf(':'));
    EXPECT_NE(kindOf('a'), kindOf('A'));
    EXPECT_TRUE(holdsEveryKind("aB3.", kindsOf("AaZz09!?")));
    EXPECT_FALSE(holdsEveryKind("aB3x", kindsOf("AaZz09!?")));
    EXPECT_TRUE(holdsEveryKind("aB3x", kindsOf("AaZz09")));
}

TEST_F(EveryKindTest, OnlyFixedLengthsOfAtLeastTheKindsCanHoldThem) {
    fixed("Aa1!", 4);
    EXPECT_EQ(everyKindRefusal(), std::nullopt);
    passwordProfile.passwordLength = 3;
    EXPECT_EQ(everyKindRefusal(),
              "--every-kind needs a length of at least 4, one character for each kind its "
              "characters hold, not 3");
    fixed("AB12", 2); // two kinds
    EXPECT_EQ(everyKindRefusal(), std::nullopt);
    for (const int16_t method : {1, 3}) {
        passwordProfile.createMethod = method;
        EXPECT_EQ(everyKindRefusal(),
                  "--every-kind needs passwords of a fixed length (createMethod=2)");
    }
}

TEST_F(EveryKindTest, ThePoolIsTheOneDrawnFrom) {
    fixed("Aa1!", 4);
    EXPECT_EQ(kindCount(requiredKinds()), 4);
    excludeCharacters("!");
    EXPECT_EQ(kindCount(requiredKinds()), 3);
    excludeCharacters("");
    fixed("Aa2!O", 4);
    leaveOutLookAlikes(true);
    EXPECT_EQ(kindCount(requiredKinds()), 4);
    fixed("Aa10!", 4); // the look-alikes 1 and 0 are left out, and the digits with them
    EXPECT_EQ(requiredKinds(), kindsOf("Aa!"));
}

// Every string of the pool's characters at the length, each with its chance as the generator
// draws it (each place of the pool alike, or under the rule each free character alike), kept
// when it holds every kind.
struct Enumerated {
    double spaceBits;
    double shannonBits;
    double mostLikelyBits;
};
Enumerated enumerate(std::string_view pool, std::size_t length, bool unique) {
    const CharacterKinds kinds = kindsOf(pool);
    std::map<std::string, double> chances;
    std::function<void(std::string, double)> extend = [&](std::string password, double chance) {
        if (password.size() == length) {
            if (holdsEveryKind(password, kinds)) {
                chances[password] += chance;
            }
            return;
        }
        std::size_t places = 0;
        for (const char ch : pool) {
            places += unique && password.find(ch) != std::string::npos ? 0 : 1;
        }
        for (const char ch : pool) {
            if (!unique || password.find(ch) == std::string::npos) {
                extend(password + ch, chance / static_cast<double>(places));
            }
        }
    };
    extend("", 1.0);
    double kept = 0;
    double most = 0;
    for (const auto& [password, chance] : chances) {
        kept += chance;
        most = std::max(most, chance);
    }
    double shannon = 0;
    for (const auto& [password, chance] : chances) {
        shannon -= chance / kept * std::log2(chance / kept);
    }
    return {std::log2(static_cast<double>(chances.size())), shannon, -std::log2(most / kept)};
}

TEST_F(EveryKindTest, TheFiguresAreThoseOfEveryKeptPassword) {
    struct Case {
        const char* validChars;
        int16_t length;
        int16_t uniqueAll;
    };
    const Case cases[] = {
        {"Aa1!", 4, 0},
        {"Aa1!", 5, 0},
        {"ABab12!?", 5, 0},
        {"ABCa1", 3, 0},
        {"AB", 2, 0},
        {"ABab12!?", 6, 1},
        {"ABCab1.", 4, 1},
        {"Aa1!", 4, 1},
        // Characters written twice are drawn twice as often.
        {"AAAab1", 4, 0},
        {"AAB1111a", 5, 0},
        {"A!!", 3, 0},
    };
    for (const Case& c : cases) {
        fixed(c.validChars, c.length, c.uniqueAll);
        const Enumerated expected =
            enumerate(c.validChars, static_cast<std::size_t>(c.length), c.uniqueAll == 1);
        const EveryKindFigures figures = everyKindFigures(RandomSource::system);
        EXPECT_NEAR(figures.spaceBits, expected.spaceBits, 1e-9) << c.validChars;
        EXPECT_NEAR(figures.generatorBits, expected.shannonBits, 1e-9) << c.validChars;
        EXPECT_NEAR(figures.mostLikelyBits, expected.mostLikelyBits, 1e-9) << c.validChars;
    }
}

TEST_F(EveryKindTest, TheCountIsExactBeyondWhatADoubleHolds) {
    // 82 characters of four kinds at 25: the count by inclusion and exclusion, done in 256 bits,
    // against the same sum in long double, which is near enough for two decimals.
    fixed("", 25);
    passwordProfile.separateCase = 1;
    excludeCharacters(" \xA3");
    const long double n = 82, capitals = 26, smalls = 26, digits = 10, others = 20;
    long double sum = 0;
    for (unsigned lacking = 0; lacking < 16; ++lacking) {
        long double m = n;
        int sign = 1;
        const long double sizes[] = {capitals, smalls, digits, others};
        for (unsigned k = 0; k < 4; ++k) {
            if ((lacking >> k & 1u) != 0) {
                m -= sizes[k];
                sign = -sign;
            }
        }
        sum += sign * std::pow(m, 25.0L);
    }
    EXPECT_NEAR(everyKindFigures(RandomSource::system).spaceBits,
                static_cast<double>(std::log2(sum)), 1e-9);
    EXPECT_NEAR(everyKindFigures(RandomSource::system).spaceBits, 158.88, 0.005);
    EXPECT_DOUBLE_EQ(everyKindFigures(RandomSource::classic).generatorBits, 16.0);
}

TEST_F(EveryKindTest, EveryKeptPasswordIsEquallyLikely) {
    // "Aa1" at 3: the 3! = 6 orders of the three kinds, each kept one as likely as the next.
    fixed("ABa1", 3);
    selectRandomSource(RandomSource::system);
    const CharacterKinds kinds = requiredKinds();
    std::map<std::string, uint64_t> seen;
    BatchSeries series;
    for (int b = 0; b < 30000; ++b) {
        drawEveryKindBatch(kinds, [&series] { series.next(); });
        for (const auto& slot : passwordBatch) {
            const std::string password(slot.data());
            ASSERT_TRUE(holdsEveryKind(password, kinds)) << password;
            ++seen[password];
        }
    }
    // Two capitals, one small letter, one digit: 2 x 3! = 12 passwords.
    ASSERT_EQ(seen.size(), 12u);
    std::vector<uint64_t> counts;
    for (const auto& [password, count] : seen) {
        counts.push_back(count);
    }
    const ChiSquare test = chiSquare(counts);
    EXPECT_LT(test.statistic, test.limit);
}
} // namespace
