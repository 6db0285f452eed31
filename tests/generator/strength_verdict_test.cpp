// The verdict words and the offline guessing times at their edges, the verdict lines as the
// strength report prints them, and the one step that makes a profile strong.
#include "generator/rules/look_alikes.h"
#include "generator/rules/password_profile.h"
#include "generator/rules/strong_profile.h"
#include "generator/strength/password_strength.h"
#include "generator/strength/strength_verdict.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// The year of 365.25 days is the one the expected texts are reckoned in; with 365 days the large
// figures below would come out differently.
constexpr double kYear = 365.25 * 86400.0;

TEST(StrengthVerdict, TheWordsChangeAtFortySeventyFiveAndAHundredBits) {
    // Each limit belongs to the better word: 40, 75 and 100 bits already count as weak, good and
    // excellent. The last three rows lie within half a hundredth of a limit, where rounding to two
    // decimals decides.
    const struct {
        double bits;
        const char* word;
    } cases[] = {
        {0.0, "poor"},
        {16.0, "poor"},
        {39.99, "poor"},
        {40.0, "weak"},
        {74.99, "weak"},
        {75.0, "good"},
        {99.99, "good"},
        {100.0, "excellent"},
        {128.0, "excellent"},
        // The bits as printed decide: 39.996 prints as 40.00.
        {39.994, "poor"},
        {39.996, "weak"},
        {99.995, "excellent"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(verdictWord(verdictOf(c.bits)), c.word) << c.bits;
    }
}

TEST(StrengthVerdict, TheTimeTakesItsUnitFirstThenRounds) {
    // The rows stand on both sides of each change of unit. 3599 seconds is below an hour, so it is
    // told in minutes, and 59.98 rounds to "60 minutes". Singular or plural goes by the rounded
    // number, as 1.4 gives "1 second". From a million years on the number is written with an
    // exponent.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0.0, "under a second"},
        {0.999, "under a second"},
        {1.0, "1 second"},
        {1.4, "1 second"},
        {59.0, "59 seconds"},
        {59.6, "60 seconds"}, // still seconds: the unit is chosen before the rounding
        {60.0, "1 minute"},
        {3599.0, "60 minutes"},
        {3600.0, "1 hour"},
        {7200.0, "2 hours"},
        {86399.0, "24 hours"},
        {86400.0, "1 day"},
        {364.0 * 86400.0, "364 days"},
        {365.0 * 86400.0, "1 year"}, // 365 days are 0.9993 years of 365.25 days
        {kYear, "1 year"},
        {2.0 * kYear, "2 years"},
        {285312.0 * kYear, "285312 years"},
        {999999.4 * kYear, "999999 years"},
        {1e6 * kYear, "1.0e+06 years"},
        {1.7e30 * kYear, "1.7e+30 years"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(guessingTime(c.seconds), c.text) << c.seconds;
    }
}

TEST(StrengthVerdict, TheLinesTellTheBitsAsPrintedAndTheirTime) {
    EXPECT_EQ(verdictLines(25.4279),
              "verdict: poor\n"
              "offline guessing: 2^25.43 guesses take under a second at 10^10 a second\n");
    // 2^40 guesses are 110 seconds at 10^10 a second.
    EXPECT_EQ(
        verdictLines(40.0),
        "verdict: weak\noffline guessing: 2^40.00 guesses take 2 minutes at 10^10 a second\n");
    // Sixteen characters out of 82. 82^16 is about 4.2e30 guesses, or 4.2e20 seconds, which is
    // 1.3e13 years.
    EXPECT_EQ(verdictLines(16.0 * std::log2(82.0)),
              "verdict: excellent\n"
              "offline guessing: 2^101.72 guesses take 1.3e+13 years at 10^10 a second\n");
    // 2^75 is about 3.8e22 guesses, or 3.8e12 seconds. That stays below a million years, so the
    // number is written out in full.
    EXPECT_EQ(verdictLines(75.0),
              "verdict: good\n"
              "offline guessing: 2^75.00 guesses take 119714 years at 10^10 a second\n");
}

class StrongProfileTest : public ::testing::Test {
  protected:
    void SetUp() override { resetToDefaultProfile(); }
    // The look-alike setting and the profile are both global, and the tests here change both, so
    // each is put back for whichever test runs next.
    void TearDown() override {
        leaveOutLookAlikes(false);
        resetToDefaultProfile();
    }
};

TEST_F(StrongProfileTest, TheStrongCharactersAreTheMixedPoolWithoutSpaceAndPound) {
    const std::string characters = strongCharacters();
    // The mixed pool has 84 characters; without the space and the pound sign 82 remain, in the
    // same order.
    EXPECT_EQ(characters.size(), 82u);
    EXPECT_EQ(characters, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890!@#$%&/()=?+-<>*,.;:"
                          "abcdefghijklmnopqrstuvwxyz");
}

TEST_F(StrongProfileTest, TheShortestLengthOfAHundredBits) {
    // Each of 82 characters is worth 6.36 bits, so 100 bits need 15.7 of them, rounded up to 16.
    // With 76 characters, 16 fall short by just 0.03 bits and a seventeenth is added. Two
    // characters would need 100 places, so the limit of 25 applies and the 100 bits are not
    // reached.
    EXPECT_EQ(strongLength(82), 16); // 101.72 bits; 15 give 95.36
    EXPECT_EQ(strongLength(76), 17); // 106.21 bits; 16 give 99.97
    EXPECT_EQ(strongLength(2), 25);  // never longer than a password may be
}

TEST_F(StrongProfileTest, TheProfileChangesInOneStepAndKeepsItsOtherFields) {
    PasswordProfile before = passwordProfile;
    // Both values differ from the defaults on purpose. The 2 has to survive, which a reset to the
    // defaults would not allow, and the 1 has to be cleared by the change.
    before.reseedPolicy = 2;
    before.uniqueAll = 1;
    passwordProfile = before;
    // Length 0 asks for the shortest length that reaches 100 bits, 16 for these 82 characters; any
    // other length given in these tests is taken as it is.
    makeProfileStrong(passwordProfile, 0);
    PasswordProfile expected = before;
    expected.createMethod = 2;
    expected.separateCase = 1;
    expected.uniqueAll = 0;
    expected.passwordLength = 16;
    setProfileText(expected.validChars, strongCharacters());
    // Compares the whole profile byte by byte, so a change to a field not named above fails as
    // well, and so do different bytes behind the end of a text.
    EXPECT_EQ(std::memcmp(&passwordProfile, &expected, sizeof expected), 0);
    EXPECT_EQ(strengthReport(passwordProfile, RandomSource::system),
              "password space: 101.72 bits\n"
              "generator: 101.72 bits (the system's random generator)\n"
              "most likely password: 101.72 bits\n"
              "verdict: excellent\n"
              "offline guessing: 2^101.72 guesses take 1.3e+13 years at 10^10 a second\n");
}

TEST_F(StrongProfileTest, WithoutLookAlikesItTakesSeventeenAndAGivenLengthStands) {
    leaveOutLookAlikes(true);
    makeProfileStrong(passwordProfile, 0);
    // Leaving out the look-alikes takes the 82 characters down to 76, for which 16 places give
    // 99.97 bits.
    EXPECT_EQ(passwordProfile.passwordLength, 17);
    EXPECT_EQ(strengthReport(passwordProfile, RandomSource::system).substr(0, 28),
              "password space: 106.21 bits\n");
    EXPECT_EQ(strengthVerdict(passwordProfile, RandomSource::system), Verdict::excellent);
    // The profile is already strong at 17 here, so this also shows that a given length replaces an
    // earlier one.
    makeProfileStrong(passwordProfile, 20);
    EXPECT_EQ(passwordProfile.passwordLength, 20);
}

TEST_F(StrongProfileTest, TheClassicGeneratorIsAlwaysPoor) {
    // Even 25 characters, a space of about 159 bits, do not help: the classic generator has 65,536
    // sequences, so no more than 2^16 guesses are needed.
    makeProfileStrong(passwordProfile, 25);
    EXPECT_EQ(strengthVerdict(passwordProfile, RandomSource::classic), Verdict::poor);
    const std::string report = strengthReport(passwordProfile, RandomSource::classic);
    EXPECT_NE(report.find("verdict: poor\noffline guessing: 2^16.00 guesses take under a second"),
              std::string::npos)
        << report;
}

} // namespace
