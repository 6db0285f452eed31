// The password space of a profile, counted by combinatorics, against the passwords themselves
// enumerated one by one with generation's own rules; and the strength report's lines.
#include "generator/batch/password_batch.h"
#include "generator/engines/random_source.h"
#include "generator/rules/drawing_pool.h"
#include "generator/rules/look_alikes.h"
#include "generator/rules/password_profile.h"
#include "generator/strength/password_entropy.h"
#include "generator/strength/password_space.h"
#include "generator/strength/password_strength.h"
#include "tests/support/generator/password_counts.h"
#include "tests/support/generator/single_draws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {
// Every password generation can give for the current profile, with its chance under the
// system's generator: the length first (under createMethod 1 each from 1 to passwordLength
// alike, those above 25 cut to 25), then at each position the characters of the class's
// drawing pool that acceptCharacter lets through, each as likely as its places in the pool;
// when it lets none through, any place of the pool (the redraws give up and keep the repeat).
class Enumeration {
  public:
    // Reads the global passwordProfile and overwrites passwordBatch[0] on the way. The returned
    // map is the member itself, so the next call replaces its contents; a caller that needs it
    // longer has to copy it.
    const std::map<std::string, double>& passwords() {
        const PasswordProfile& p = passwordProfile;
        found_.clear();
        if (p.createMethod == 1) {
            // A length of 0 or less counts as 1, which also keeps the division by n below from
            // dividing by zero.
            const int n = std::max<int>(p.passwordLength, 1);
            // Lengths past 25 are walked again as 25 and their chances add up. With passwordLength
            // 30, the six lengths 25 to 30 give 25-character passwords a chance of 6/30 together.
            for (int l = 1; l <= n; ++l) {
                const auto length = static_cast<std::size_t>(std::min(l, 25));
                walk(std::string(length, 'Y'), "", 1.0 / n);
            }
        } else if (p.createMethod == 2) {
            // Length 0 leaves no position to fill, so the walk records the empty password at once
            // with chance 1.
            walk(std::string(static_cast<std::size_t>(
                                 std::clamp<int>(p.passwordLength, 0, kMaxPasswordLength)),
                             'Y'),
                 "", 1.0);
        } else {
            std::string letters(profileTextView(p.passwordMask).substr(0, kMaxPasswordLength));
            for (char& letter : letters) {
                letter = drawingLetter(letter);
            }
            walk(letters, "", 1.0);
        }
        return found_;
    }
    // The Shannon entropy and the min-entropy of what passwords() found.
    PasswordEntropy entropy() const {
        // Needs passwords() to have run first: with nothing found, the highest chance stays 0 and
        // its logarithm makes the min-entropy infinite. For chances 2/3 and 1/3 the results are
        // 0.918 and 0.585 bits.
        double shannon = 0.0;
        double most = 0.0;
        for (const auto& entry : found_) {
            shannon -= entry.second * std::log2(entry.second);
            most = std::max(most, entry.second);
        }
        return {shannon, -std::log2(most)};
    }

  private:
    // Extends the password by one position per call and splits the chance among the characters
    // possible there, so the chances of all the leaves below a call add up to the chance it was
    // given.
    void walk(const std::string& letters, const std::string& sofar, double chance) {
        if (sofar.size() == letters.size()) {
            // Added, not assigned: under random lengths the lengths cut to 25 reach the same
            // password more than once.
            found_[sofar] += chance;
            return;
        }
        const char letter = letters[sofar.size()];
        // acceptCharacter is asked about slot 0 of the batch, so the password so far has to stand
        // there. The deeper calls overwrite the slot, which does no harm because every character
        // of this position is judged before the first of them starts.
        auto& slot = passwordBatch[0];
        slot.fill('\0');
        std::copy(sofar.begin(), sofar.end(), slot.begin());
        const std::string pool = drawingPool(letter);
        // Counts how often each character stands in the pool, so that a doubled one is walked once
        // with a double weight. "AAB" becomes A with 2 places and B with 1.
        std::map<char, int> places;
        for (const char c : pool) {
            ++places[c];
        }
        std::map<char, int> accepted;
        for (const auto& [c, n] : places) {
            if (acceptCharacter(letter, c, 0) == 1) {
                accepted[c] = n;
            }
        }
        // With the mask CCC over "BC" and unique consonants, nothing is left for the third
        // position after "BC". Both characters then count again, which gives BCB, BCC, CBB and CBC
        // at 1/4 each; without this step the walk would end there and lose its share of the
        // chance.
        if (accepted.empty()) {
            accepted = places;
        }
        // The total covers the accepted characters alone, because redrawing until one is accepted
        // spreads the chance of the refused ones over the rest in proportion. For "AAB" with A
        // refused, B gets 1/1, not 1/3.
        int total = 0;
        for (const auto& entry : accepted) {
            total += entry.second;
        }
        for (const auto& [c, n] : accepted) {
            walk(letters, sofar + c, chance * n / total);
        }
    }
    std::map<std::string, double> found_;
};

// The figures computed by the chain rule equal those of the passwords listed one by one.
void expectEntropyOfEnumeration(const PasswordProfile& profile, const Enumeration& listed) {
    const PasswordEntropy computed = passwordEntropy(profile);
    const PasswordEntropy expected = listed.entropy();
    EXPECT_NEAR(computed.shannonBits, expected.shannonBits, 1e-9);
    EXPECT_NEAR(computed.mostLikelyBits, expected.mostLikelyBits, 1e-9);
}

// The cases fill this by position, so the order of the fields matters. An empty pool string makes
// generation fall back to a default pool.
struct SmallProfile {
    const char* name;
    int16_t method;
    int16_t length;
    const char* mask;
    const char* valid;
    const char* consonants;
    const char* vowels;
    const char* digits;
    const char* other;
    int16_t separateCase;
    std::array<int16_t, 5> unique; // all, consonants, vowels, digits, other
};

class SpaceTest : public ::testing::Test {
  protected:
    void SetUp() override { resetToDefaultProfile(); }
    // The random test ends with round 1999, an odd one that leaves the look-alikes out; without
    // this the tests after it would draw from smaller pools.
    void TearDown() override { leaveOutLookAlikes(false); }
    // Writes every pool string, the mask and all the flags, so nothing of the previous case in a
    // loop carries over into the next. Only reseedPolicy is left as the reset set it.
    static void apply(const SmallProfile& s) {
        PasswordProfile& p = passwordProfile;
        p.createMethod = s.method;
        p.passwordLength = s.length;
        p.separateCase = s.separateCase;
        p.uniqueAll = s.unique[0];
        p.uniqueConsonants = s.unique[1];
        p.uniqueVowels = s.unique[2];
        p.uniqueDigits = s.unique[3];
        p.uniqueOther = s.unique[4];
        setProfileText(p.passwordMask, s.mask);
        setProfileText(p.validChars, s.valid);
        setProfileText(p.consonants, s.consonants);
        setProfileText(p.vowels, s.vowels);
        setProfileText(p.digits, s.digits);
        setProfileText(p.otherChars, s.other);
    }
};

TEST_F(SpaceTest, CountsMatchEnumerationOnSmallProfilesOfEveryMethod) {
    // Some counts by hand: lengths 1 to 3 over "ABC1" give 4 + 16 + 64 = 84 passwords, and lengths
    // 1 to 4 without repeats 4 + 12 + 24 + 24 = 64. Length 30 over "A" gives 25, one for each
    // length a slot can hold. "AAB" counts as two characters, so 2 + 4 + 8 = 14. Length 0 and the
    // empty mask give one password each, the empty one, which is 0 bits.
    const SmallProfile cases[] = {
        {"random lengths", 1, 3, "", "ABC1", "", "", "", "", 0, {0, 0, 0, 0, 0}},
        {"random lengths, unique", 1, 4, "", "ABC1", "", "", "", "", 0, {1, 0, 0, 0, 0}},
        {"random lengths, class flags do nothing",
         1,
         2,
         "",
         "AB",
         "",
         "",
         "",
         "",
         0,
         {0, 1, 1, 1, 1}},
        {"random lengths above a slot's 25", 1, 30, "", "A", "", "", "", "", 0, {0, 0, 0, 0, 0}},
        {"random lengths, a doubled character",
         1,
         3,
         "",
         "AAB",
         "",
         "",
         "",
         "",
         0,
         {0, 0, 0, 0, 0}},
        {"fixed length", 2, 3, "", "AB1!", "", "", "", "", 0, {0, 0, 0, 0, 0}},
        {"fixed length, unique arrangement", 2, 4, "", "ABC1", "", "", "", "", 0, {1, 0, 0, 0, 0}},
        {"fixed length, default mixed pool", 2, 2, "", "", "", "", "", "", 1, {1, 0, 0, 0, 0}},
        {"fixed length 0", 2, 0, "", "AB", "", "", "", "", 0, {0, 0, 0, 0, 0}},
        {"mask", 3, 0, "CVCD", "", "BCD", "AE", "12", "", 0, {0, 0, 0, 0, 0}},
        {"mask, unique consonants", 3, 0, "CVCCD", "", "BCDF", "AE", "12", "", 0, {0, 1, 0, 0, 0}},
        {"mask, unique all", 3, 0, "CVCVDDO", "", "BCD", "AEI", "123", "!@", 0, {1, 0, 0, 0, 0}},
        {"mask, own strings doubled", 3, 0, "CCVV", "", "BBC", "AAE", "", "", 0, {0, 1, 0, 0, 0}},
        {"mask, too few for the rule", 3, 0, "CCC", "", "BC", "", "", "", 0, {0, 1, 0, 0, 0}},
        {"mask, whole-password letters", 3, 0, "XYZC", "BA1", "BC", "", "", "", 0, {1, 0, 0, 0, 0}},
        {"mask, a consonant among the vowels",
         3,
         0,
         "VCVC",
         "",
         "BC",
         "AB",
         "",
         "",
         0,
         {0, 1, 1, 0, 0}},
        {"mask, empty", 3, 0, "", "", "", "", "", "", 0, {0, 0, 0, 0, 0}},
        {"unknown method draws the mask", 7, 9, "DO", "", "", "", "123", "!@#", 0, {0, 0, 0, 1, 0}},
    };
    Enumeration enumeration;
    for (const SmallProfile& c : cases) {
        SCOPED_TRACE(c.name);
        // The case has to be in the global profile before the enumeration runs, because
        // passwords() and the rules it asks take no profile of their own.
        apply(c);
        const PasswordProfile profile = passwordProfile;
        const std::size_t expected = enumeration.passwords().size();
        EXPECT_EQ(countPasswords(profile), passwordCountOf(expected));
        EXPECT_NEAR(passwordSpaceBits(profile), std::log2(static_cast<double>(expected)), 1e-9);
        expectEntropyOfEnumeration(profile, enumeration);
    }
}

// Random small profiles over a few characters that several pools share, so that rules and
// pools overlap in every way a file could make them.
TEST_F(SpaceTest, CountsMatchEnumerationOnRandomProfiles) {
    // The fixed seed gives the same 2000 profiles on every run, so the round number in the trace
    // is enough to find a failing one again.
    std::mt19937 random(20261224);
    const std::string alphabet = "BCAEa1!";
    // Gives between 0 and the stated number of characters, repeats included, so doubled characters
    // turn up in the pools by themselves.
    const auto text = [&](std::size_t most) {
        std::string s;
        const std::size_t n = random() % (most + 1);
        for (std::size_t i = 0; i < n; ++i) {
            s += alphabet[random() % alphabet.size()];
        }
        return s;
    };
    Enumeration enumeration;
    for (int round = 0; round < 2000; ++round) {
        PasswordProfile& p = passwordProfile;
        // Methods 1 to 3 with lengths 0 to 4 and masks of at most four letters keep each
        // enumeration short. With "AB" and three more characters, length 4 has at most 5^4 = 625
        // passwords.
        p.createMethod = static_cast<int16_t>(1 + random() % 3);
        p.passwordLength = static_cast<int16_t>(random() % 5);
        p.separateCase = static_cast<int16_t>(random() % 2);
        for (int16_t* flag : {&p.uniqueAll, &p.uniqueConsonants, &p.uniqueVowels, &p.uniqueDigits,
                              &p.uniqueOther}) {
            *flag = static_cast<int16_t>(random() % 3 == 0 ? 1 : 0);
        }
        std::string mask;
        for (std::size_t i = random() % 5; i > 0; --i) {
            mask += "CVDOXYZ"[random() % 7];
        }
        setProfileText(p.passwordMask, mask);
        // An empty string falls back to a default pool; keep those small enough to enumerate.
        setProfileText(p.validChars, p.createMethod == 3 ? text(4) : "AB" + text(3));
        // The fixed first letter keeps the consonants and the vowels from being empty, while the
        // random rest can put the same character into both.
        setProfileText(p.consonants, "B" + text(3));
        setProfileText(p.vowels, "A" + text(3));
        setProfileText(p.digits, text(3));
        setProfileText(p.otherChars, text(3));
        // X, Y and Z draw from the whole-password string, which may still be empty here. Its
        // default pool can have 84 characters, and four such positions would mean 84^4, almost 50
        // million passwords to walk.
        if (p.createMethod == 3 && mask.find_first_of("XYZ") != std::string::npos) {
            setProfileText(p.validChars, "1" + text(3));
        }
        // Every other round leaves the look-alikes out: "1" is one of the characters.
        leaveOutLookAlikes(round % 2 == 1);
        const PasswordProfile profile = passwordProfile;
        SCOPED_TRACE(round);
        // This line has to come before the entropy check: the call to passwords() in it fills the
        // enumeration that the check reads.
        EXPECT_EQ(countPasswords(profile), passwordCountOf(enumeration.passwords().size()));
        expectEntropyOfEnumeration(profile, enumeration);
    }
}

TEST_F(SpaceTest, DefaultProfileAndLargeSpaces) {
    // Three consonants without repeats, two vowels without repeats, any other character and
    // digit: 20 * 6 * 19 * 5 * 18 * 22 * 10.
    EXPECT_EQ(countPasswords(passwordProfile), passwordCountOf(20u * 6 * 19 * 5 * 18 * 22 * 10));
    // 25 characters from all 84 with none repeated: 84! / 59!.
    passwordProfile.createMethod = 2;
    passwordProfile.passwordLength = 25;
    passwordProfile.separateCase = 1;
    passwordProfile.uniqueAll = 1;
    // The default string holds just the 36 capitals and digits; emptying it brings in the default
    // pool, which separateCase makes the mixed one of 84.
    setProfileText(passwordProfile.validChars, "");
    double bits = 0;
    // The 25 factors of 84! / 59! are 60 to 84. Adding their logarithms avoids the product, which
    // is far too large for an integer type.
    for (int k = 60; k <= 84; ++k) {
        bits += std::log2(k);
    }
    EXPECT_NEAR(passwordSpaceBits(passwordProfile), bits, 1e-9);
    // Every length from 1 to 25 over the 84, repeats allowed: (84^26 - 84) / 83.
    passwordProfile.createMethod = 1;
    passwordProfile.uniqueAll = 0;
    // The sum 84 + 84^2 + ... + 84^25 in closed form. It is about 2^160, so it is compared in bits
    // and not as a count.
    EXPECT_NEAR(passwordSpaceBits(passwordProfile), std::log2((std::pow(84.0, 26) - 84) / 83),
                1e-9);
}

TEST_F(SpaceTest, CountingLeavesTheCurrentProfileAlone) {
    PasswordProfile other = passwordProfile;
    other.createMethod = 2;
    // Changed after the copy was taken, so the two profiles differ in the vowels as well as in the
    // method. A count that left the other profile, or the defaults, in place of the current one
    // would show in one of the checks below.
    setProfileText(passwordProfile.vowels, "AEI");
    const PasswordProfile before = passwordProfile;
    passwordSpaceBits(other);
    EXPECT_EQ(profileTextView(passwordProfile.vowels), profileTextView(before.vowels));
    EXPECT_EQ(passwordProfile.createMethod, before.createMethod);
}

TEST_F(SpaceTest, StrengthReportLines) {
    struct Case {
        const char* name;
        SmallProfile profile;
        const char* classic;
        const char* system;
    };
    // The whole-password string is empty here, unlike in the real defaults. That changes no
    // figure, because CVCVCOD has no letter that draws from it.
    const SmallProfile defaults{"",
                                3,
                                7,
                                "CVCVCOD",
                                "",
                                "BCDFGHJKLMNPQRSTVWXZ",
                                "AEIOUY",
                                "0123456789",
                                "!@#$%&/()=?+-\xA3 <>*,.;:",
                                0,
                                {0, 1, 1, 0, 0}};
    // The verdict and the guessing time follow the most likely password, not the size of the
    // space. Two characters at lengths 1 to 25 make 2^26 - 2 passwords, 26.00 bits, yet "A" comes
    // up one time in 50, so the report counts on 2^5.64 guesses.
    const Case cases[] = {
        {"the default profile: every password alike", defaults,
         "password space: 25.43 bits\ngenerator: 16.00 bits (one of 65,536 sequences)\n"
         "most likely password: 16.00 bits\n"
         "verdict: poor\noffline guessing: 2^16.00 guesses take under a second at 10^10 a second\n",
         "password space: 25.43 bits\ngenerator: 25.43 bits (the system's random generator)\n"
         "most likely password: 25.43 bits\n"
         "verdict: poor\noffline guessing: 2^25.43 guesses take under a second at 10^10 a "
         "second\n"},
        // Every length from 1 to 25 alike: log2 25 + 13 bits, and "A" or "B" one in 50.
        {"random lengths over two characters",
         {"", 1, 25, "", "AB", "", "", "", "", 0, {0, 0, 0, 0, 0}},
         "password space: 26.00 bits\ngenerator: 16.00 bits (one of 65,536 sequences)\n"
         "most likely password: 5.64 bits\n"
         "verdict: poor\noffline guessing: 2^5.64 guesses take under a second at 10^10 a second\n",
         "password space: 26.00 bits\ngenerator: 17.64 bits (the system's random generator)\n"
         "most likely password: 5.64 bits\n"
         "verdict: poor\noffline guessing: 2^5.64 guesses take under a second at 10^10 a second\n"},
        // Below 16 bits the classic generator gives all there is.
        {"three digits",
         {"", 3, 3, "DDD", "", "", "", "0123456789", "", 0, {0, 0, 0, 0, 0}},
         "password space: 9.97 bits\ngenerator: 9.97 bits (one of 65,536 sequences)\n"
         "most likely password: 9.97 bits\n"
         "verdict: poor\noffline guessing: 2^9.97 guesses take under a second at 10^10 a second\n",
         "password space: 9.97 bits\ngenerator: 9.97 bits (the system's random generator)\n"
         "most likely password: 9.97 bits\n"
         "verdict: poor\noffline guessing: 2^9.97 guesses take under a second at 10^10 a second\n"},
        {"an empty mask: one password, the empty one",
         {"", 3, 7, "", "", "", "", "", "", 0, {0, 0, 0, 0, 0}},
         "password space: 0.00 bits\ngenerator: 0.00 bits (one of 65,536 sequences)\n"
         "most likely password: 0.00 bits\n"
         "verdict: poor\noffline guessing: 2^0.00 guesses take under a second at 10^10 a second\n",
         "password space: 0.00 bits\ngenerator: 0.00 bits (the system's random generator)\n"
         "most likely password: 0.00 bits\n"
         "verdict: poor\noffline guessing: 2^0.00 guesses take under a second at 10^10 a second\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        apply(c.profile);
        EXPECT_EQ(strengthReport(passwordProfile, RandomSource::classic), c.classic);
        EXPECT_EQ(strengthReport(passwordProfile, RandomSource::system), c.system);
    }
}

TEST_F(SpaceTest, ADoubledCharacterOrARuleMakesPasswordsUnequal) {
    // "AAB" at one position: A two times in three. 0.918 bits of a space of 1 bit.
    apply({"", 2, 1, "", "AAB", "", "", "", "", 0, {0, 0, 0, 0, 0}});
    // A chance of 1/3 is worth log2 3 bits and one of 2/3 a bit less. The mean is log2 3 - 2/3 =
    // 0.918, and the likelier password alone gives log2 3 - 1 = 0.585.
    const double third = std::log2(3.0);
    EXPECT_NEAR(passwordEntropy(passwordProfile).shannonBits, third - 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(mostLikelyBits(passwordProfile, RandomSource::system), third - 1.0, 1e-12);
    // A vowel of "AB", then a consonant of "BC" that may not repeat one already there: after
    // "A" both consonants (1/4 each), after "B" only "C" (1/2).
    apply({"", 3, 2, "VC", "", "BC", "AB", "", "", 0, {0, 1, 1, 0, 0}});
    // The three are AB and AC at 1/4 and BC at 1/2. That makes 2/4 + 2/4 + 1/2 = 1.5 bits on
    // average, and 1 bit for the most likely.
    EXPECT_EQ(countPasswords(passwordProfile), passwordCountOf(3u));
    EXPECT_NEAR(passwordEntropy(passwordProfile).shannonBits, 1.5, 1e-12);
    EXPECT_NEAR(mostLikelyBits(passwordProfile, RandomSource::system), 1.0, 1e-12);
}
// The chances listed are those the system's generator really draws with: redraws for the
// rules, doubled characters and random lengths included.
TEST_F(SpaceTest, TheSystemGeneratorDrawsWithTheChancesListed) {
    // In the first case "A" has the chance 1/3 * 2/4 = 1/6: one length in three, two places in
    // four. "AB" has 1/3 * 2/4 * 1/2 = 1/12, since the rule shuts out both places of A at the
    // second position.
    const SmallProfile cases[] = {
        {"random lengths, a doubled character under the rule",
         1,
         3,
         "",
         "AAB1",
         "",
         "",
         "",
         "",
         0,
         {1, 0, 0, 0, 0}},
        {"mask, a consonant among the vowels",
         3,
         0,
         "VCVC",
         "",
         "BCD",
         "AB",
         "",
         "",
         0,
         {0, 1, 1, 0, 0}},
    };
    constexpr int kBatches = 25000;
    Enumeration enumeration;
    for (const SmallProfile& c : cases) {
        SCOPED_TRACE(c.name);
        apply(c);
        // A copy, taken before any batch is generated: the enumeration uses slot 0 of the batch as
        // its scratch space, and its map is cleared by the next call.
        const std::map<std::string, double> chances = enumeration.passwords();
        std::map<std::string, int> drawn;
        selectRandomSource(RandomSource::system);
        for (int b = 0; b < kBatches; ++b) {
            generateBatch();
            for (const auto& slot : passwordBatch) {
                ++drawn[slot.data()];
            }
        }
        // Switched back before the checks, because a failing ASSERT leaves the test at once and
        // would keep the system's generator selected for the tests that follow.
        selectRandomSource(RandomSource::classic);
        const double n = kBatches * kBatchSlots;
        // Looks for passwords that were drawn but never listed. The loop after it goes the other
        // way and counts a listed password that was not drawn as 0, so a gap on either side shows.
        for (const auto& [password, count] : drawn) {
            ASSERT_EQ(chances.count(password), 1u) << password << " cannot be drawn";
        }
        for (const auto& [password, chance] : chances) {
            const auto at = drawn.find(password);
            const double seen = at == drawn.end() ? 0.0 : at->second;
            // Six standard deviations: a false alarm once in hundreds of millions of runs.
            EXPECT_NEAR(seen / n, chance, 6.0 * std::sqrt(chance * (1.0 - chance) / n)) << password;
        }
    }
}
} // namespace
