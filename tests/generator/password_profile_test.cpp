#include "generator/rules/default_pools.h"
#include "generator/rules/password_profile.h"

#include <gtest/gtest.h>

#include <string>

namespace {
class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override { resetToDefaultProfile(); }
};

TEST(DefaultPools, ExactContentsAndPositions) {
    EXPECT_EQ(poolAllMixed.substr(0, 58), poolAllUpper);
    EXPECT_EQ(poolAllMixed.substr(81), "xyz");
    EXPECT_EQ(poolConsonantsMixed.substr(20), "bcdfghjklmnpqrstvwxz");
    EXPECT_EQ(poolVowelsMixed, "AEIOUYaeiouy");
    // Digits run one to zero in the whole pool, zero to nine in their own.
    EXPECT_EQ(poolAllUpper.substr(26, 10), "1234567890");
    EXPECT_EQ(poolDigits, "0123456789");
    // The pound sign is the single byte 0xA3, followed by the one space.
    EXPECT_EQ(static_cast<unsigned char>(poolOther[13]), 0xA3);
    EXPECT_EQ(poolOther[14], ' ');
    EXPECT_EQ(static_cast<unsigned char>(poolAllUpper[49]), 0xA3);
    EXPECT_EQ(poolAllUpper[50], ' ');
    EXPECT_EQ(poolAllUpper.substr(36), poolOther);
    EXPECT_EQ(poolConsonantsUpper.find('Y'), std::string_view::npos);
}

TEST_F(ProfileTest, DefaultValues) {
    const PasswordProfile& p = passwordProfile;
    EXPECT_EQ(p.passwordLength, 7);
    EXPECT_EQ(p.separateCase, 0);
    EXPECT_EQ(p.uniqueAll, 0);
    EXPECT_EQ(p.uniqueConsonants, 1);
    EXPECT_EQ(p.uniqueVowels, 1);
    EXPECT_EQ(p.uniqueDigits, 0);
    EXPECT_EQ(p.uniqueOther, 0);
    EXPECT_EQ(p.createMethod, 3);
    EXPECT_EQ(p.reseedPolicy, 1);
    EXPECT_EQ(profileTextView(p.validChars), "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890");
    EXPECT_EQ(profileTextView(p.passwordMask), "CVCVCOD");
    EXPECT_EQ(profileTextView(p.consonants), "BCDFGHJKLMNPQRSTVWXZ");
    EXPECT_EQ(profileTextView(p.vowels), "AEIOUY");
    EXPECT_EQ(profileTextView(p.digits), "0123456789");
    EXPECT_EQ(profileTextView(p.otherChars), "!@#$%&/()=?+-\xA3 <>*,.;:");
}

TEST_F(ProfileTest, ResetOverwritesEveryFieldAndRepeatsExactly) {
    setProfileText(passwordProfile.validChars, std::string(150, 'Q'));
    setProfileText(passwordProfile.passwordMask, "CCCCCCCCCCCCCCCCCCCCCCCCC");
    passwordProfile.uniqueAll = 5;
    resetToDefaultProfile();
    const PasswordProfile first = passwordProfile;
    resetToDefaultProfile();
    // No leftover bytes after the zero of a shorter default text.
    EXPECT_EQ(first.validChars, passwordProfile.validChars);
    EXPECT_EQ(passwordProfile.validChars[40], '\0');
    EXPECT_EQ(passwordProfile.passwordMask[10], '\0');
    EXPECT_EQ(passwordProfile.uniqueAll, 0);
}

struct PoolCase {
    char letter;
    int16_t separate;
    const char* own; // nullptr: leave the field empty
    std::string_view expected;
};

class ClassPoolTest : public ::testing::TestWithParam<PoolCase> {};

TEST_P(ClassPoolTest, OwnStringOrDefaultPool) {
    const PoolCase& c = GetParam();
    resetToDefaultProfile();
    PasswordProfile& p = passwordProfile;
    p.separateCase = c.separate;
    p.consonants.fill('\0');
    p.vowels.fill('\0');
    p.otherChars.fill('\0');
    p.validChars.fill('\0');
    p.digits.fill('\0');
    if (c.own != nullptr) {
        switch (c.letter) {
        case 'C':
            setProfileText(p.consonants, c.own);
            break;
        case 'V':
            setProfileText(p.vowels, c.own);
            break;
        case 'D':
            setProfileText(p.digits, c.own);
            break;
        case 'O':
            setProfileText(p.otherChars, c.own);
            break;
        default:
            setProfileText(p.validChars, c.own);
            break;
        }
    }
    EXPECT_EQ(classPool(c.letter), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClassPoolTest,
    ::testing::Values(PoolCase{'C', 0, nullptr, poolConsonantsUpper},
                      PoolCase{'C', 1, nullptr, poolConsonantsMixed},
                      PoolCase{'C', 1, "BCD", "BCD"}, // an own string is never widened
                      PoolCase{'V', 0, nullptr, poolVowelsUpper},
                      PoolCase{'V', 7, nullptr, poolVowelsMixed}, // any non-zero separates
                      PoolCase{'D', 0, nullptr, poolDigits}, PoolCase{'D', 1, nullptr, poolDigits},
                      PoolCase{'O', 0, nullptr, poolOther}, PoolCase{'O', 1, nullptr, poolOther},
                      PoolCase{'Y', 0, nullptr, poolAllUpper},
                      PoolCase{'Y', 1, nullptr, poolAllMixed}, PoolCase{'Y', 0, "AB", "AB"},
                      // A mask letter outside C, V, D, O draws from the whole password.
                      PoolCase{'Q', 0, "XYZ", "XYZ"}, PoolCase{'c', 1, nullptr, poolAllMixed}));

TEST_F(ProfileTest, FieldWithoutTerminatorEndsAtItsLimit) {
    passwordProfile.digits.fill('7'); // as a damaged file could leave it
    EXPECT_EQ(classPool('D'), std::string(10, '7'));
}
} // namespace
