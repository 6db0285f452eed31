// Characters left out at the user's asking: the pools drawn from, the refusals that name the
// class, the strength figures that count what is left, and real draws of the system's
// generator, each kept character as likely as the next at every position.
#include "generator/batch/password_batch.h"
#include "generator/engines/random_source.h"
#include "generator/rules/default_pools.h"
#include "generator/rules/drawing_pool.h"
#include "generator/rules/excluded_characters.h"
#include "generator/rules/look_alikes.h"
#include "generator/rules/password_profile.h"
#include "generator/strength/password_strength.h"
#include "tests/generator/chi_square.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {
class ExcludedCharactersTest : public ::testing::Test {
  protected:
    void SetUp() override { resetToDefaultProfile(); }
    void TearDown() override {
        excludeCharacters("");
        leaveOutLookAlikes(false);
        selectRandomSource(RandomSource::classic);
    }
};

TEST_F(ExcludedCharactersTest, EveryPoolLosesThemAndKeepsItsOrder) {
    excludeCharacters("AEB0 \xA3");
    EXPECT_EQ(drawingPool('C'), "CDFGHJKLMNPQRSTVWXZ");
    EXPECT_EQ(drawingPool('V'), "IOUY");
    EXPECT_EQ(drawingPool('D'), "123456789");
    EXPECT_EQ(drawingPool('O'), "!@#$%&/()=?+-<>*,.;:");
    EXPECT_EQ(drawingPool('Y'), "CDFGHIJKLMNOPQRSTUVWXYZ123456789");
    excludeCharacters("");
    EXPECT_EQ(drawingPool('D'), poolDigits);
}

TEST_F(ExcludedCharactersTest, LookAlikesComeBackButExcludedOnesNever) {
    // Digits 0, 1 and 2: without 2 only look-alikes are left, which the look-alike filter keeps
    // rather than leave the class empty; the excluded 2 stays out.
    setProfileText(passwordProfile.digits, "012");
    excludeCharacters("2");
    leaveOutLookAlikes(true);
    EXPECT_EQ(drawingPool('D'), "01");
    excludeCharacters("1");
    EXPECT_EQ(drawingPool('D'), "2");
}

TEST_F(ExcludedCharactersTest, APoolLeftEmptyOrTooSmallIsRefusedByItsClass) {
    struct Case {
        const char* mask; // empty: fixed length 8
        const char* exclude;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {"CVCVCOD", "0123456789", "--exclude leaves the digits without a character"},
        {"CVCVCOD", "AEIOUY", "--exclude leaves the vowels without a character"},
        {"CVCVCOD", "!@#$%&/()=?+-\xA3 <>*,.;:",
         "--exclude leaves the other characters without a "
         "character"},
        // The default profile's two unique vowels need two of them.
        {"CVCVCOD", "AEIOU",
         "--exclude leaves the vowels 1 character, too few for their 2 "
         "unique positions"},
        {"CVCVCOD", "AEIO", std::nullopt},
        {"CVCVCOD", "BCDFGHJKLMNPQRSTVW",
         "--exclude leaves the consonants 2 characters, too few "
         "for their 3 unique positions"},
        // A class the mask does not use is never looked at.
        {"CVCVC", "0123456789", std::nullopt},
        {"", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
         "--exclude leaves the valid characters without a character"},
        {"", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", std::nullopt},
    };
    for (const Case& c : cases) {
        resetToDefaultProfile();
        if (*c.mask == '\0') {
            passwordProfile.createMethod = 2;
            passwordProfile.passwordLength = 8;
        } else {
            setProfileText(passwordProfile.passwordMask, c.mask);
        }
        excludeCharacters(c.exclude);
        EXPECT_EQ(exclusionRefusal(), c.refusal) << c.mask << " less " << c.exclude;
    }
    // Under the whole-password rule, eight unique positions need eight characters.
    resetToDefaultProfile();
    passwordProfile.createMethod = 2;
    passwordProfile.passwordLength = 8;
    passwordProfile.uniqueAll = 1;
    setProfileText(passwordProfile.validChars, "ABCDEFGHIJ");
    excludeCharacters("AB");
    EXPECT_EQ(exclusionRefusal(), std::nullopt);
    excludeCharacters("ABC");
    EXPECT_EQ(exclusionRefusal(), "--exclude leaves the valid characters 7 characters, too few "
                                  "for their 8 unique positions");
}

TEST_F(ExcludedCharactersTest, TheStrengthCountsWhatIsLeft) {
    // Capitals and digits, 36, at 7, less ten of them: 26^7.
    passwordProfile.createMethod = 2;
    excludeCharacters("ABCDEFGHIJ");
    EXPECT_EQ(strengthReport(passwordProfile, RandomSource::system),
              "password space: 32.90 bits\ngenerator: 32.90 bits (the system's random "
              "generator)\nmost likely password: 32.90 bits\nverdict: poor\noffline guessing: "
              "2^32.90 guesses take under a second at 10^10 a second\n");
    EXPECT_NEAR(passwordSpaceBits(passwordProfile), 7 * std::log2(26.0), 1e-9);
}

TEST_F(ExcludedCharactersTest, BatchesDrawFromTheSetInForceNow) {
    passwordProfile.createMethod = 2;
    passwordProfile.passwordLength = 25;
    for (const char* exclude : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789"}) {
        excludeCharacters(exclude);
        generateBatch();
        for (const auto& slot : passwordBatch) {
            EXPECT_EQ(std::strpbrk(slot.data(), exclude), nullptr) << slot.data();
            EXPECT_EQ(std::strlen(slot.data()), 25u);
        }
    }
}

// Real draws of the system's generator: at every position, every character left is drawn
// equally often, and none of those left out is drawn at all.
TEST_F(ExcludedCharactersTest, EveryCharacterLeftIsEquallyLikelyAtEveryPosition) {
    selectRandomSource(RandomSource::system);
    struct Case {
        int16_t createMethod;
        const char* mask;
        const char* exclude;
    };
    const Case cases[] = {
        {2, "", "aeiou0 \xA3"},
        {3, "CVDOC", "BCDFGaeiou0189!@#"},
    };
    for (const Case& c : cases) {
        resetToDefaultProfile();
        passwordProfile.createMethod = c.createMethod;
        passwordProfile.separateCase = 1;
        passwordProfile.passwordLength = 6;
        setProfileText(passwordProfile.validChars, "");
        setProfileText(passwordProfile.passwordMask, c.mask);
        passwordProfile.uniqueConsonants = 0;
        passwordProfile.uniqueVowels = 0;
        excludeCharacters(c.exclude);
        const std::size_t length = c.createMethod == 2 ? 6 : std::strlen(c.mask);
        std::vector<std::vector<uint64_t>> counts(length, std::vector<uint64_t>(256));
        for (int b = 0; b < 20000; ++b) {
            generateBatch();
            for (const auto& slot : passwordBatch) {
                for (std::size_t i = 0; i < length; ++i) {
                    ++counts[i][static_cast<uint8_t>(slot[i])];
                }
            }
        }
        for (std::size_t i = 0; i < length; ++i) {
            const char letter = c.createMethod == 2 ? 'Y' : c.mask[i];
            const std::string pool = drawingPool(letter);
            std::vector<double> shares(256);
            for (const char ch : pool) {
                ASSERT_EQ(std::strchr(c.exclude, ch), nullptr);
                shares[static_cast<uint8_t>(ch)] = 1.0 / static_cast<double>(pool.size());
            }
            const ChiSquare test = chiSquare(counts[i], shares); // excluded ones: counted 0
            EXPECT_LT(test.statistic, test.limit) << "position " << i << " less " << c.exclude;
        }
    }
}
} // namespace
