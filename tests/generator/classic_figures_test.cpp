// The classic generator's exact figures: the batches they are counted from are the batches
// generation draws, the figures agree with a count of this test's own that follows the
// generator's arithmetic step by step, and a profile of two passwords gives what a count by
// hand gives.
#include "generator/batch/password_batch.h"
#include "generator/engines/drawing_list.h"
#include "generator/engines/random_source.h"
#include "generator/rules/look_alikes.h"
#include "generator/rules/password_profile.h"
#include "generator/strength/classic_figures.h"
#include "generator/strength/password_strength.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// The report's three lines of figures, without the verdict below them.
std::string figureLines(const std::string& report) {
    std::size_t end = 0;
    for (int line = 0; line < 3 && end != std::string::npos; ++line) {
        end = report.find('\n', end == 0 ? 0 : end + 1);
    }
    // With fewer than three newlines the last find gives npos, and npos + 1 wraps to 0, so the
    // result is empty and a comparison with the expected lines fails.
    return report.substr(0, end + 1);
}

// The profile, the random source and the look-alike setting are global, so each test starts from
// known values and puts them back afterwards. Without that, a test's figures would depend on which
// test ran before it.
class ClassicFiguresTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetToDefaultProfile();
        selectRandomSource(RandomSource::classic);
        leaveOutLookAlikes(false);
    }
    void TearDown() override {
        platform::setTickSource({});
        leaveOutLookAlikes(false);
        selectRandomSource(RandomSource::classic);
        resetToDefaultProfile();
    }
};

// The generator as it is written down: the state, the value, and the value scaled to a range
// through the single-precision quotient.
struct WrittenGenerator {
    // Unsigned, so the step below wraps modulo 2^32, which the arithmetic relies on.
    uint32_t state;
    int16_t value() {
        state = state * 214013u + 2531011u;
        // Bits 16 to 30 of the new state, hence 0 to 32,767. From state 1 the step gives
        // 2,745,024, and the value is 41.
        return static_cast<int16_t>((state >> 16) & 0x7FFF);
    }
    int32_t scaled(int32_t n) {
        // The quotient must stay in single precision: 1057 / 32767 is exactly 1/31 but rounds to
        // just below it as a float, so with n = 31 the result is 1 and not 2.
        const float q = static_cast<float>(value()) / 32767.0f;
        int32_t k = static_cast<int32_t>(static_cast<double>(n) * static_cast<double>(q)) + 1;
        // The value 32,767 makes the quotient 1 and k = n + 1, which this brings back to n. For n
        // of at least 1 the lower bound already holds.
        k = std::min(k, n);
        return std::max(k, 1);
    }
};

// One password as generation draws it, from the written generator, with classPool and the
// uniqueness rules of a validated profile (every redraw ends).
std::string writtenPassword(WrittenGenerator& g) {
    const PasswordProfile& p = passwordProfile;
    std::string mask;
    if (p.createMethod == 1) {
        // The length is itself a draw, taken before any character. It uses up one value of the
        // sequence, so moving or skipping it would shift every character after it.
        mask.assign(static_cast<std::size_t>(std::min(g.scaled(p.passwordLength), 25)), 'Y');
    } else if (p.createMethod == 2) {
        mask.assign(static_cast<std::size_t>(p.passwordLength), 'Y');
    } else {
        mask = std::string(profileTextView(p.passwordMask));
    }
    // One flag set to 1 is enough to turn the check on; subjectToUniqueness then decides for each
    // character and its mask letter.
    const bool rule = p.uniqueAll == 1 || p.uniqueConsonants == 1 || p.uniqueVowels == 1 ||
                      p.uniqueDigits == 1 || p.uniqueOther == 1;
    std::string out;
    for (const char letter : mask) {
        const std::string_view pool = classPool(letter);
        const int32_t n = static_cast<int32_t>(pool.size());
        // scaled counts from 1 and the pool from 0.
        char ch = pool[static_cast<std::size_t>(g.scaled(n) - 1)];
        // A rejected character has still used a value, so redraws must come from the same g. They
        // also shift where the next password of the batch begins in the sequence.
        while (rule && subjectToUniqueness(ch, letter) == 1 && out.find(ch) != std::string::npos) {
            ch = pool[static_cast<std::size_t>(g.scaled(n) - 1)];
        }
        out += ch;
    }
    return out;
}

// The figures counted with a map of each line's passwords.
ClassicFigures writtenFigures() {
    // With a seed for each password, every password is the first after its seed, so one line
    // stands for all of them. Otherwise eight passwords follow one seed, each line with its own
    // distribution.
    const std::size_t lines = passwordProfile.reseedPolicy == 2 ? 1 : 8;
    std::vector<std::map<std::string, uint32_t>> counts(lines);
    for (uint32_t seed = 0; seed < 65536; ++seed) {
        // Made once per seed, outside the loop over lines, so that each line goes on from the
        // state the line before it left.
        WrittenGenerator g{seed};
        for (std::size_t line = 0; line < lines; ++line) {
            ++counts[line][writtenPassword(g)];
        }
    }
    // 65,536 equally likely seeds can give at most log2(65,536) = 16 bits, so starting there never
    // hides a line's figure.
    ClassicFigures weakest{16.0, 16.0};
    for (const auto& line : counts) {
        double entropy = 0.0;
        uint32_t most = 0;
        for (const auto& [password, count] : line) {
            const double chance = count / 65536.0;
            entropy -= chance * std::log2(chance);
            most = std::max(most, count);
        }
        // The two minima are taken separately and may come from different lines.
        weakest.shannonBits = std::min(weakest.shannonBits, entropy);
        weakest.mostLikelyBits = std::min(weakest.mostLikelyBits, -std::log2(most / 65536.0));
    }
    return weakest;
}

TEST_F(ClassicFiguresTest, TheDefaultProfileGivesSixteenAndFifteenBits) {
    const ClassicFigures f = classicFigures(passwordProfile);
    // 26 of the first line's passwords come from two seeds each.
    EXPECT_NEAR(f.shannonBits, 15.998, 0.0006);
    // Two seeds of 65,536 are a chance of 2^-15, so exactly 15 bits means that no password of the
    // weakest line comes from three seeds.
    EXPECT_DOUBLE_EQ(f.mostLikelyBits, 15.0);
    EXPECT_EQ(figureLines(strengthReport(passwordProfile, RandomSource::classic)),
              "password space: 25.43 bits\ngenerator: 16.00 bits (one of 65,536 sequences)\n"
              "most likely password: 15.00 bits\n");
}

TEST_F(ClassicFiguresTest, TheFiguresAgreeWithACountThatFollowsTheGeneratorStepByStep) {
    struct Case {
        const char* name;
        int16_t createMethod, passwordLength, reseedPolicy, uniqueAll;
        const char* validChars;
        const char* mask;
    };
    const Case cases[] = {
        {"the default profile", 3, 7, 1, 0, "", "CVCVCOD"},
        {"the default profile, a seed for each password", 3, 7, 2, 0, "", "CVCVCOD"},
        {"six of seven letters", 2, 6, 1, 0, "ABCDEFG", ""},
        {"random lengths of three letters", 1, 5, 1, 0, "ABC", ""},
        {"every order of four letters", 2, 4, 1, 1, "ABCD", ""},
        {"every order of four letters, a seed for each", 2, 4, 2, 1, "ABCD", ""},
        {"a mask of digits and others", 3, 4, 1, 0, "", "DODO"},
        {"three digits", 3, 3, 1, 0, "", "DDD"},
        {"random lengths over two letters", 1, 25, 1, 0, "AB", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fields that a case doesn't set must not carry over from the case before.
        resetToDefaultProfile();
        PasswordProfile& p = passwordProfile;
        p.createMethod = c.createMethod;
        p.passwordLength = c.passwordLength;
        p.reseedPolicy = c.reseedPolicy;
        p.uniqueAll = c.uniqueAll;
        setProfileText(p.validChars, c.validChars);
        // Cases without a mask use createMethod 1 or 2, for which writtenPassword reads no mask,
        // so the one from the reset can stay.
        if (*c.mask != '\0') {
            setProfileText(p.passwordMask, c.mask);
        }
        const ClassicFigures written = writtenFigures();
        const ClassicFigures f = classicFigures(p);
        EXPECT_NEAR(f.shannonBits, written.shannonBits, 1e-9);
        EXPECT_NEAR(f.mostLikelyBits, written.mostLikelyBits, 1e-9);
    }
}

TEST_F(ClassicFiguresTest, SixOfSevenLettersGiveTheFiguresTheIssueMeasured) {
    passwordProfile.createMethod = 2;
    passwordProfile.passwordLength = 6;
    setProfileText(passwordProfile.validChars, "ABCDEFG");
    // The space is 7^6 = 117,649 passwords, or 16.84 bits, yet seeds still share passwords. The
    // likeliest comes from six seeds: log2(65,536 / 6) = 13.42.
    EXPECT_EQ(figureLines(strengthReport(passwordProfile, RandomSource::classic)),
              "password space: 16.84 bits\ngenerator: 15.32 bits (one of 65,536 sequences)\n"
              "most likely password: 13.42 bits\n");
}

TEST_F(ClassicFiguresTest, ProfilesSmallEnoughToCountByHand) {
    PasswordProfile& p = passwordProfile;
    p.createMethod = 2;
    p.passwordLength = 1;
    p.reseedPolicy = 2;
    // One character: one password, from every seed.
    setProfileText(p.validChars, "A");
    ClassicFigures f = classicFigures(p);
    // Exact comparison works here: the only chance is 1, and its logarithm is exactly 0.
    EXPECT_EQ(f.shannonBits, 0.0);
    EXPECT_EQ(f.mostLikelyBits, 0.0);
    // "A" or "B": the first value after the seed picks "A" when it is below 16,384 (16,383 /
    // 32,767 times 2 is below 1), else "B".
    setProfileText(p.validChars, "AB");
    uint32_t a = 0;
    for (uint32_t seed = 0; seed < 65536; ++seed) {
        const uint32_t state = seed * 214013u + 2531011u;
        a += ((state >> 16) & 0x7FFF) < 16384 ? 1 : 0;
    }
    const double pa = a / 65536.0;
    const double pb = 1.0 - pa;
    f = classicFigures(p);
    EXPECT_NEAR(f.shannonBits, -pa * std::log2(pa) - pb * std::log2(pb), 1e-12);
    EXPECT_NEAR(f.mostLikelyBits, -std::log2(std::max(pa, pb)), 1e-12);
    // An even split would give exactly 1 bit, so this also shows that the seeds don't divide
    // equally between "A" and "B".
    EXPECT_LT(f.mostLikelyBits, 1.0);
}

// A profile a user can make with the options dialog, at random.
void randomProfile(std::mt19937& random) {
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    resetToDefaultProfile();
    PasswordProfile& p = passwordProfile;
    p.createMethod = static_cast<int16_t>(pick(1, 3));
    p.reseedPolicy = static_cast<int16_t>(pick(1, 2));
    p.separateCase = static_cast<int16_t>(pick(0, 1));
    p.passwordLength = static_cast<int16_t>(pick(1, 25));
    std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890!@#$%&";
    std::shuffle(chars.begin(), chars.end(), random);
    // The string holds 42 distinct characters, so resize only ever shortens it, and at least
    // passwordLength of them are kept.
    chars.resize(static_cast<std::size_t>(pick(std::max<int>(p.passwordLength, 1), 42)));
    setProfileText(p.validChars, pick(0, 3) == 0 ? "" : chars);
    p.uniqueAll = static_cast<int16_t>(pick(0, 1));
    std::string mask;
    for (int i = pick(1, 6); i > 0; --i) {
        mask += "CVDO"[pick(0, 3)];
    }
    setProfileText(p.passwordMask, mask);
    p.uniqueConsonants = static_cast<int16_t>(pick(0, 1));
    p.uniqueVowels = static_cast<int16_t>(pick(0, 1));
    leaveOutLookAlikes(pick(0, 1) == 1);
}

TEST_F(ClassicFiguresTest, TheBatchesCountedAreTheBatchesGenerationDraws) {
    // A fixed seed repeats the same profiles on each run with one standard library; the
    // distributions and the shuffle may give others with another library.
    std::mt19937 random(29);
    for (int round = 0; round < 300; ++round) {
        randomProfile(random);
        const auto seed =
            static_cast<uint16_t>(std::uniform_int_distribution<int>(1, 65000)(random));
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
        // freshSeed waits while the clock's low 16 bits equal lastSeed. One less than the seed
        // always differs from it, so the first tick is accepted, and a seed of at least 1 keeps
        // the subtraction from wrapping.
        lastSeed = static_cast<uint16_t>(seed - 1);
        platform::setTickSource(platform::steppingClock(seed));
        generateBatch();
        platform::SecretText lines[8];
        // The seed is passed in directly here, whereas generateBatch took it from the clock; equal
        // lines show that both follow the same sequence under either reseedPolicy.
        drawClassicBatch(passwordProfile, seed, lines);
        for (int i = 0; i < 8; ++i) {
            // Building the view from data() ends it at the terminating null, so only the
            // password's text is compared and not the rest of the slot.
            EXPECT_EQ(lines[i].view(),
                      std::string_view(passwordBatch[static_cast<std::size_t>(i)].data()))
                << "line " << i;
        }
    }
}

} // namespace
