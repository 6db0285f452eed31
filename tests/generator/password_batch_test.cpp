#include "generator/batch/password_batch.h"
#include "generator/engines/drawing_list.h"
#include "generator/rules/default_pools.h"
#include "generator/rules/password_profile.h"
#include "platform/clock.h"
#include "tests/support/generator/single_draws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {
constexpr DWORD kClockStart = 1000;

std::string slot(int i) {
    return std::string(passwordBatch[static_cast<std::size_t>(i)].data());
}

std::vector<std::string> batch() {
    std::vector<std::string> out;
    for (int i = 0; i < kBatchSlots; ++i) {
        out.push_back(slot(i));
    }
    return out;
}

bool allDistinct(const std::string& s) {
    return std::set<char>(s.begin(), s.end()).size() == s.size();
}

bool allCharsInPool(const std::string& s, std::string_view pool) {
    return std::all_of(s.begin(), s.end(),
                       [&](char c) { return pool.find(c) != std::string_view::npos; });
}

class BatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetToDefaultProfile();
        lastSeed = 0;
        platform::setTickSource(platform::steppingClock(kClockStart));
    }
    void TearDown() override { platform::setTickSource({}); }
    PasswordProfile& p = passwordProfile;

    // One password drawn the way generation draws it when no uniqueness applies.
    static std::string drawPlain(int16_t method) {
        const int16_t length =
            method == 1 ? randomIndex('X')
            : method == 2
                ? passwordProfile.passwordLength
                : static_cast<int16_t>(profileTextView(passwordProfile.passwordMask).size());
        std::string out;
        char drawn[2];
        for (int16_t j = 0; j < length; ++j) {
            const char letter = method == 3 ? passwordProfile.passwordMask[j] : 'Y';
            out += drawCharacter(letter, drawn)[0];
        }
        return out;
    }
};

TEST_F(BatchTest, DefaultProfilePattern) {
    for (int round = 0; round < 100; ++round) {
        generateBatch();
        for (const std::string& pw : batch()) {
            ASSERT_EQ(pw.size(), 7u) << pw;
            const std::string consonants = {pw[0], pw[2], pw[4]};
            const std::string vowels = {pw[1], pw[3]};
            EXPECT_EQ(allCharsInPool(consonants, poolConsonantsUpper), true) << pw;
            EXPECT_EQ(allCharsInPool(vowels, poolVowelsUpper), true) << pw;
            EXPECT_NE(poolOther.find(pw[5]), std::string_view::npos) << pw;
            EXPECT_NE(poolDigits.find(pw[6]), std::string_view::npos) << pw;
            EXPECT_TRUE(allDistinct(consonants)) << pw;
            EXPECT_TRUE(allDistinct(vowels)) << pw;
        }
    }
}

// Under policy 1 one seed makes the whole batch; each password continues the sequence.
TEST_F(BatchTest, OneSeedPerBatchInDrawOrder) {
    for (const int16_t method : {1, 2, 3}) {
        SCOPED_TRACE(method);
        p.createMethod = method;
        p.uniqueConsonants = p.uniqueVowels = 0;
        p.passwordLength = 12;
        lastSeed = 0;
        platform::setTickSource(platform::steppingClock(kClockStart));
        generateBatch();
        EXPECT_EQ(lastSeed, kClockStart);
        setSeed(static_cast<uint16_t>(kClockStart));
        for (int i = 0; i < kBatchSlots; ++i) {
            EXPECT_EQ(slot(i), drawPlain(method));
        }
    }
}

TEST_F(BatchTest, EachPasswordItsOwnSeedUnderPolicies2And3) {
    for (const int16_t policy : {2, 3}) {
        SCOPED_TRACE(policy);
        p.reseedPolicy = policy;
        p.createMethod = 2;
        p.uniqueConsonants = p.uniqueVowels = 0;
        lastSeed = 0;
        platform::setTickSource(platform::steppingClock(kClockStart));
        generateBatch();
        for (int i = 0; i < kBatchSlots; ++i) {
            setSeed(static_cast<uint16_t>(kClockStart + i));
            EXPECT_EQ(slot(i), drawPlain(2));
        }
        EXPECT_EQ(lastSeed, kClockStart + 7);
    }
}

// Whole batches drawn from known clocks: the length draw comes first, then one value per draw
// attempt, redraws included, and each policy reseeds where it should.
TEST_F(BatchTest, KnownBatchesFromAScriptedClock) {
    struct Case {
        const char* name;
        std::function<void(PasswordProfile&)> edit; // of the default profile
        DWORD clock;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"DefaultProfile",
         [](PasswordProfile&) {},
         1000,
         // \243 is the pound sign, 0xA3.
         {"DEVIB%2", "REJOG 9", "WORAZ)0", "LYWEN$8", "HAREM\2432", "MYDOP:4", "KATUV$3",
          "CELYZ/3"}},
        {"FixedArrangements",
         [](PasswordProfile& q) {
             q.createMethod = 2;
             q.uniqueAll = 1;
             q.passwordLength = 5;
             setProfileText(q.validChars, "ABCDE");
         },
         1000,
         {"ABECD", "BDEAC", "EBCAD", "ACBED", "DEABC", "EBCAD", "DBCEA", "ACBDE"}},
        {"RandomLengthsUnique",
         [](PasswordProfile& q) {
             q.createMethod = 1;
             q.uniqueAll = 1;
             q.passwordLength = 8;
             setProfileText(q.validChars, "QWERTYUIOP");
         },
         4321,
         {"YRET", "UP", "EUTPQI", "TYPRUI", "RI", "QIEYOT", "RY", "U"}},
        {"MaskSeedPerPassword",
         [](PasswordProfile& q) {
             q.reseedPolicy = 2;
             q.uniqueConsonants = 0;
             q.uniqueDigits = 1;
             q.passwordLength = 8;
             setProfileText(q.passwordMask, "VVVVCDDD");
             setProfileText(q.vowels, "AEIOU");
             setProfileText(q.digits, "123");
         },
         1000,
         {"AEUIB123", "AIEOD213", "AUOIL213", "AEIOZ231", "AIEOQ123", "AUIOT312", "AEUOG321",
          "AIOEB312"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetToDefaultProfile();
        c.edit(p);
        lastSeed = 0;
        platform::setTickSource(platform::steppingClock(c.clock));
        generateBatch();
        EXPECT_EQ(batch(), c.expected);
    }
}

TEST_F(BatchTest, ConsecutiveBatchesNeverShareASeed) {
    // A clock that stands still for a while: the second batch waits for it to move on.
    auto reads = std::make_shared<int>(0);
    platform::setTickSource([reads]() { return static_cast<DWORD>(500 + (++*reads) / 50); });
    generateBatch();
    const uint16_t first = lastSeed;
    const auto firstBatch = batch();
    generateBatch();
    EXPECT_NE(lastSeed, first);
    EXPECT_NE(batch(), firstBatch);
}

TEST_F(BatchTest, OtherPolicyNeverReseeds) {
    p.reseedPolicy = 7; // only from a profile file
    p.createMethod = 2;
    setSeed(1);
    generateBatch();
    EXPECT_EQ(lastSeed, 0);
    setSeed(1);
    for (int i = 0; i < kBatchSlots; ++i) {
        ASSERT_EQ(slot(i), drawPlain(2));
    }
}

TEST_F(BatchTest, LengthsByMethod) {
    struct Case {
        int16_t method;
        int16_t passwordLength;
        const char* mask;
        std::size_t low;
        std::size_t high;
    };
    const Case cases[] = {
        {3, 20, "CVDOC", 5, 5}, // the mask decides, whatever passwordLength holds
        {2, 13, "CVCVCOD", 13, 13},
        {1, 9, "CVCVCOD", 1, 9},
        {1, 1, "CVCVCOD", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        p.createMethod = c.method;
        p.passwordLength = c.passwordLength;
        setProfileText(p.passwordMask, c.mask);
        std::set<std::size_t> seen;
        for (int round = 0; round < 40; ++round) {
            generateBatch();
            for (const std::string& pw : batch()) {
                seen.insert(pw.size());
            }
        }
        EXPECT_EQ(*seen.begin(), c.low);
        EXPECT_EQ(*seen.rbegin(), c.high);
        EXPECT_EQ(seen.size(), c.high - c.low + 1); // under method 1 every length comes up
    }
}

struct UniqueCase {
    const char* name;
    int16_t method;
    int16_t separate;
    int16_t all, consonants, vowels, digits, other;
    int16_t length;
    const char* mask;
    const char* valid;
    const char* digitString;
    bool mustBeDistinct; // every password without a repeated character
    bool repeatsSeen;    // some password repeats a character
};

class UniqueBatchTest : public BatchTest, public ::testing::WithParamInterface<UniqueCase> {};

TEST_P(UniqueBatchTest, FlagsDecideRepeats) {
    const UniqueCase& c = GetParam();
    p.createMethod = c.method;
    p.separateCase = c.separate;
    p.uniqueAll = c.all;
    p.uniqueConsonants = c.consonants;
    p.uniqueVowels = c.vowels;
    p.uniqueDigits = c.digits;
    p.uniqueOther = c.other;
    p.passwordLength = c.length;
    setProfileText(p.passwordMask, c.mask);
    setProfileText(p.validChars, c.valid);
    setProfileText(p.digits, c.digitString);
    bool repeated = false;
    for (int round = 0; round < 30; ++round) {
        generateBatch();
        for (const std::string& pw : batch()) {
            if (c.mustBeDistinct) {
                ASSERT_TRUE(allDistinct(pw)) << pw;
            }
            repeated = repeated || !allDistinct(pw);
        }
    }
    EXPECT_EQ(repeated, c.repeatsSeen);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UniqueBatchTest,
    ::testing::Values(
        // Under methods 1 and 2 only uniqueAll counts.
        UniqueCase{"FixedAllIsArrangement", 2, 0, 1, 0, 0, 0, 0, 6, "CVC", "ABC123", "0123456789",
                   true, false},
        UniqueCase{"RandomLengthAll", 1, 0, 1, 0, 0, 0, 0, 6, "CVC", "ABC123", "0", true, false},
        UniqueCase{"FixedClassFlagsOnly", 2, 0, 0, 1, 1, 1, 1, 6, "CVC", "ABC123", "0", false,
                   true},
        // Capital and small letters are different characters.
        UniqueCase{"SeparateCaseBytes", 2, 1, 1, 0, 0, 0, 0, 2, "CVC", "aA", "0", true, false},
        // Under the mask uniqueAll covers every class, a class flag only its own.
        UniqueCase{"MaskAllDigits", 3, 0, 1, 0, 0, 0, 0, 10, "DDDDDDDDDD", "A", "0123456789", true,
                   false},
        UniqueCase{"MaskDigitFlag", 3, 0, 0, 0, 0, 1, 0, 10, "DDDDDDDDDD", "A", "0123456789", true,
                   false},
        UniqueCase{"MaskConsonantFlagLeavesDigits", 3, 0, 0, 1, 0, 0, 0, 10, "DDDDDDDDDD", "A",
                   "0123456789", false, true},
        UniqueCase{"MaskOtherFlag", 3, 0, 0, 0, 0, 0, 1, 3, "OOO", "A", "0", true, false},
        // Flags count only when they hold exactly 1.
        UniqueCase{"FlagTwoIsOff", 3, 0, 2, 2, 2, 2, 2, 10, "DDDDDDDDDD", "A", "0123456789", false,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchTest, ArrangementUsesEveryCharacter) {
    p.createMethod = 2;
    p.uniqueAll = 1;
    p.passwordLength = 5;
    setProfileText(p.validChars, "QWERT");
    generateBatch();
    for (std::string pw : batch()) {
        std::sort(pw.begin(), pw.end());
        EXPECT_EQ(pw, "EQRTW");
    }
}

TEST(UniquenessChecks, ContainsChar) {
    EXPECT_EQ(containsChar("ABC", 'B'), 1);
    EXPECT_EQ(containsChar("ABC", 'b'), 0);
    EXPECT_EQ(containsChar("", 'A'), 0);
    EXPECT_EQ(containsChar(poolOther, '\xA3'), 1);
}

TEST(UniquenessChecks, SubjectToUniquenessByFlagAndLetter) {
    struct Case {
        int16_t all, consonants, vowels, digits, other;
        char letter;
        char ch;
        int16_t expected;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 0, 'Y', 'a', 1}, // the mixed reference pool, whatever separateCase says
        {0, 1, 1, 1, 1, 'Y', 'A', 0}, // class flags never cover the whole password
        {0, 1, 0, 0, 0, 'C', 'b', 1},
        {0, 1, 0, 0, 0, 'C', 'A', 0}, // outside the reference pool: never rejected
        {0, 0, 1, 0, 0, 'C', 'B', 0},
        {1, 0, 0, 0, 0, 'V', 'y', 1},
        {0, 0, 0, 1, 0, 'D', '7', 1},
        {0, 0, 0, 0, 1, 'O', '\xA3', 1},
        {0, 0, 0, 0, 1, 'O', ' ', 1},
        {1, 1, 1, 1, 1, 'Q', 'A', 0}, // no row for other letters
        {2, 0, 0, 0, 0, 'Y', 'A', 0}, // a flag of 2 is off
    };
    for (const Case& c : cases) {
        passwordProfile.uniqueAll = c.all;
        passwordProfile.uniqueConsonants = c.consonants;
        passwordProfile.uniqueVowels = c.vowels;
        passwordProfile.uniqueDigits = c.digits;
        passwordProfile.uniqueOther = c.other;
        EXPECT_EQ(subjectToUniqueness(c.ch, c.letter), c.expected) << c.letter << " " << c.ch;
    }
}

TEST(UniquenessChecks, AcceptCharacterLooksAtTheWholePassword) {
    resetToDefaultProfile(); // consonants and vowels unique
    setProfileText(passwordBatch[3], "BA7");
    setProfileText(passwordBatch[4], "");
    EXPECT_EQ(acceptCharacter('C', 'B', 3), -1);
    EXPECT_EQ(acceptCharacter('C', 'C', 3), 1);
    EXPECT_EQ(acceptCharacter('V', 'A', 3), -1);
    EXPECT_EQ(acceptCharacter('D', '7', 3), 1); // digits are not unique by default
    EXPECT_EQ(acceptCharacter('C', 'B', 4), 1); // another slot
}

// Profiles taken unvalidated from a file must neither overrun a slot nor hang.
TEST_F(BatchTest, UnvalidatedProfilesStayInBounds) {
    struct Case {
        const char* name;
        int16_t method;
        int16_t length;
        int16_t all;
        const char* mask;
        const char* valid;
        std::size_t low;
        std::size_t high;
    };
    const Case cases[] = {
        {"FixedLengthPastSlot", 2, 40, 0, "CVC", "AB", 25, 25},
        {"RandomLengthPastSlot", 1, 400, 0, "CVC", "AB", 1, 25},
        {"FixedLengthBelowOne", 2, -3, 0, "CVC", "AB", 0, 0},
        {"TooFewForUniqueAll", 2, 5, 1, "CVC", "AB", 5, 5},
        {"UnknownMethodUsesMask", 9, 7, 0, "CVCV", "AB", 4, 4},
        {"MaskWithLengthLetter", 3, 25, 1, "XQXC", "AB", 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.createMethod = c.method;
        p.passwordLength = c.length;
        p.uniqueAll = c.all;
        setProfileText(p.passwordMask, c.mask);
        setProfileText(p.validChars, c.valid);
        for (int round = 0; round < 10; ++round) {
            generateBatch();
            for (const std::string& pw : batch()) {
                ASSERT_GE(pw.size(), c.low);
                ASSERT_LE(pw.size(), c.high);
            }
        }
    }
}
} // namespace
