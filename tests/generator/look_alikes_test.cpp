// Leaving out the look-alike characters: which pools lose them, which keep them, and that the
// batches drawn, under either generator and every method, hold none of them while the profile
// stays as it was.
#include "generator/batch/password_batch.h"
#include "generator/engines/drawing_list.h"
#include "generator/engines/random_source.h"
#include "generator/rules/default_pools.h"
#include "generator/rules/drawing_pool.h"
#include "generator/rules/look_alikes.h"
#include "generator/rules/password_profile.h"
#include "generator/strength/password_space.h"
#include "platform/clock.h"
#include "tests/support/generator/password_counts.h"
#include "tests/support/generator/single_draws.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
class LookAlikesTest : public ::testing::Test {
  protected:
    void SetUp() override { resetToDefaultProfile(); }
    void TearDown() override {
        leaveOutLookAlikes(false);
        selectRandomSource(RandomSource::classic);
        platform::setTickSource({});
    }
};

std::string without(std::string_view pool) {
    std::string kept;
    for (const char ch : pool) {
        if (kLookAlikeCharacters.find(ch) == std::string_view::npos) {
            kept += ch;
        }
    }
    return kept;
}

TEST_F(LookAlikesTest, OffEveryPoolIsTheClassPool) {
    for (const int16_t separateCase : {0, 1}) {
        passwordProfile.separateCase = separateCase;
        setProfileText(passwordProfile.validChars, "");
        for (const char letter : {'C', 'V', 'D', 'O', 'Y', 'Z'}) {
            EXPECT_EQ(drawingPool(letter), classPool(letter)) << letter;
        }
    }
}

TEST_F(LookAlikesTest, EveryDefaultPoolLosesThemInItsOwnOrder) {
    leaveOutLookAlikes(true);
    struct Case {
        char letter;
        int16_t separateCase;
        std::string_view pool;
        std::size_t left;
    };
    const Case cases[] = {
        {'C', 0, poolConsonantsUpper, 20}, {'C', 1, poolConsonantsMixed, 39},
        {'V', 0, poolVowelsUpper, 4},      {'V', 1, poolVowelsMixed, 9},
        {'D', 0, poolDigits, 8},           {'O', 0, poolOther, 22},
        {'Y', 0, poolAllUpper, 54},        {'Y', 1, poolAllMixed, 78},
    };
    for (const Case& c : cases) {
        resetToDefaultProfile();
        passwordProfile.separateCase = c.separateCase;
        for (auto* own : {passwordProfile.consonants.data(), passwordProfile.vowels.data(),
                          passwordProfile.digits.data(), passwordProfile.otherChars.data(),
                          passwordProfile.validChars.data()}) {
            own[0] = '\0';
        }
        const std::string pool = drawingPool(c.letter);
        EXPECT_EQ(pool, without(c.pool)) << c.letter << c.separateCase;
        EXPECT_EQ(pool.size(), c.left) << c.letter << c.separateCase;
        EXPECT_EQ(pool.find_first_of(kLookAlikeCharacters), std::string::npos);
    }
    // An own string loses them too, "|" included.
    setProfileText(passwordProfile.otherChars, "!|#");
    EXPECT_EQ(drawingPool('O'), "!#");
}

TEST_F(LookAlikesTest, APoolThatWouldBeEmptiedOrTooSmallForItsRuleKeepsThem) {
    leaveOutLookAlikes(true);
    setProfileText(passwordProfile.digits, "01");
    EXPECT_EQ(drawingPool('D'), "01");
    setProfileText(passwordProfile.otherChars, "|");
    EXPECT_EQ(drawingPool('O'), "|");
    // Ten positions that may not repeat need ten characters: the eight left are too few.
    passwordProfile.createMethod = 2;
    passwordProfile.uniqueAll = 1;
    setProfileText(passwordProfile.validChars, "0123456789");
    passwordProfile.passwordLength = 10;
    EXPECT_EQ(drawingPool('Y'), "0123456789");
    passwordProfile.passwordLength = 8;
    EXPECT_EQ(drawingPool('Y'), "23456789");
    // Without the rule the eight serve any length.
    passwordProfile.uniqueAll = 0;
    passwordProfile.passwordLength = 10;
    EXPECT_EQ(drawingPool('Y'), "23456789");
    // A mask counts the positions of the class: five unique vowels of "AEIOUY" are too many
    // for the four left, four are not.
    passwordProfile.createMethod = 3;
    setProfileText(passwordProfile.passwordMask, "VVVVV");
    EXPECT_EQ(drawingPool('V'), "AEIOUY");
    setProfileText(passwordProfile.passwordMask, "VCVVV");
    EXPECT_EQ(drawingPool('V'), "AEUY");
}

TEST_F(LookAlikesTest, BatchesOfEveryMethodAndSourceHoldNoneAndTheProfileStays) {
    leaveOutLookAlikes(true);
    platform::setTickSource(platform::steppingClock(1));
    struct Case {
        const char* name;
        int16_t method;
        int16_t separateCase;
        const char* valid;
        const char* mask;
    };
    const Case cases[] = {
        {"random lengths, all 84", 1, 1, "", ""},
        {"fixed length, all 58", 2, 0, "", ""},
        {"fixed length, own string", 2, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890", ""},
        {"mask of every class", 3, 1, "", "CVDOXYZCVDO"},
    };
    for (const RandomSource source : {RandomSource::classic, RandomSource::system}) {
        selectRandomSource(source);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            resetToDefaultProfile();
            passwordProfile.createMethod = c.method;
            passwordProfile.passwordLength = 25;
            passwordProfile.separateCase = c.separateCase;
            setProfileText(passwordProfile.validChars, c.valid);
            setProfileText(passwordProfile.passwordMask, c.mask);
            const PasswordProfile profile = passwordProfile;
            for (int batch = 0; batch < 300; ++batch) {
                generateBatch();
                for (const auto& slot : passwordBatch) {
                    ASSERT_EQ(std::string(slot.data()).find_first_of(kLookAlikeCharacters),
                              std::string::npos)
                        << slot.data();
                }
            }
            EXPECT_EQ(std::memcmp(&passwordProfile, &profile, sizeof profile), 0);
        }
    }
}

TEST_F(LookAlikesTest, SingleDrawsComeFromTheFilteredPoolsToo) {
    leaveOutLookAlikes(true);
    passwordProfile.separateCase = 1;
    setProfileText(passwordProfile.validChars, "");
    for (const RandomSource source : {RandomSource::classic, RandomSource::system}) {
        selectRandomSource(source);
        for (const char letter : {'C', 'V', 'D', 'O', 'Y'}) {
            char drawn[2];
            for (int i = 0; i < 2000; ++i) {
                drawCharacter(letter, drawn);
                ASSERT_EQ(kLookAlikeCharacters.find(drawn[0]), std::string_view::npos) << letter;
                ASSERT_NE(drawingPool(letter).find(drawn[0]), std::string::npos) << letter;
            }
        }
    }
}

TEST_F(LookAlikesTest, TheClassicBatchIsUnchangedWhileTheyAreKept) {
    platform::setTickSource(platform::steppingClock(1000));
    generateBatch();
    const PasswordBatch kept = passwordBatch;
    leaveOutLookAlikes(true);
    platform::setTickSource(platform::steppingClock(1000));
    generateBatch();
    leaveOutLookAlikes(false);
    platform::setTickSource(platform::steppingClock(1000));
    generateBatch();
    EXPECT_EQ(passwordBatch, kept) << "switched back, the same seed gives the same batch";
}

TEST_F(LookAlikesTest, ThePasswordSpaceCountsTheFilteredPools) {
    // The default mask: vowels AEUY, digits 2 to 9; consonants and other characters whole.
    leaveOutLookAlikes(true);
    EXPECT_EQ(countPasswords(passwordProfile),
              passwordCountOf(uint64_t{20} * 4 * 19 * 3 * 18 * 22 * 8));
    leaveOutLookAlikes(false);
    EXPECT_EQ(countPasswords(passwordProfile),
              passwordCountOf(uint64_t{20} * 6 * 19 * 5 * 18 * 22 * 10));
}
} // namespace
