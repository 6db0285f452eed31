#include "generator/engines/classic_draws.h"
#include "generator/engines/drawing_list.h"
#include "generator/rules/password_profile.h"
#include "platform/clock.h"
#include "tests/support/generator/single_draws.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

namespace {
// The state whose next step makes the generator return r: the step is inverted modulo 2^32.
uint32_t stateBefore(int16_t r) {
    uint32_t inverse = 1;
    for (int i = 0; i < 5; ++i) { // Newton's iteration doubles the correct low bits each time
        inverse *= 2u - 214013u * inverse;
    }
    const uint32_t after = static_cast<uint32_t>(r) << 16;
    return (after - 2531011u) * inverse;
}

class DrawingListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetToDefaultProfile();
        lastSeed = 0;
    }
    void TearDown() override {
        platform::setTickSource({});
        setSeedWait(nullptr);
    }

    // A clock that gives the listed reads, then repeats the last one.
    static void scriptClock(std::vector<DWORD> reads) {
        auto at = std::make_shared<std::size_t>(0);
        platform::setTickSource([reads, at]() {
            const DWORD v = reads[std::min(*at, reads.size() - 1)];
            ++*at;
            return v;
        });
    }
};

TEST_F(DrawingListTest, SeedOneSequence) {
    setSeed(1);
    EXPECT_EQ(nextValue(), 41);
    EXPECT_EQ(drawingList.state, 2745024u);
    const std::array<int16_t, 7> rest = {18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (const int16_t expected : rest) {
        EXPECT_EQ(nextValue(), expected);
    }
    setSeed(12345);
    for (const int16_t expected : {7584, 19164, 25795, 22125, 5828}) {
        EXPECT_EQ(nextValue(), expected);
    }
}

TEST_F(DrawingListTest, SeedClearsUpperStateBits) {
    drawingList.state = 0xFFFF0000u;
    setSeed(1);
    EXPECT_EQ(drawingList.state, 1u);
}

struct DrawCase {
    const char* name;
    char letter;
    const char* consonants; // the own string of "C", whose length is the pool size
    int16_t passwordLength;
    std::array<int16_t, 8> expected;
};

TEST_F(DrawingListTest, WorkedIndicesFromSeedOne) {
    const DrawCase cases[] = {
        {"pool of 20", 'C', "BCDFGHJKLMNPQRSTVWXZ", 7, {0, 11, 3, 16, 11, 9, 7, 17}},
        {"pool of 6", 'C', "BCDFGH", 7, {0, 3, 1, 4, 3, 2, 2, 5}},
        {"lengths up to 25", 'X', "B", 25, {1, 15, 5, 21, 15, 12, 9, 23}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        setProfileText(passwordProfile.consonants, c.consonants);
        passwordProfile.passwordLength = c.passwordLength;
        setSeed(1);
        for (const int16_t expected : c.expected) {
            EXPECT_EQ(randomIndex(c.letter), expected);
        }
    }
}

TEST_F(DrawingListTest, SinglePrecisionQuotientDecides) {
    // 1057 / 32767 is exactly 1/31; in single precision it lies just below.
    EXPECT_EQ(scaleToRange(1057, 31), 1);
    setProfileText(passwordProfile.validChars, "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345");
    ASSERT_EQ(classPool('Y').size(), 31u);
    drawingList.state = stateBefore(1057);
    EXPECT_EQ(randomIndex('Y'), 0);
    // The same rounding shows at every multiple of 31 that a pool can have.
    for (const int32_t n : {62, 93, 124}) {
        int differing = 0;
        for (int32_t r = 0; r <= 32767; ++r) {
            const double exact = static_cast<double>(r) / 32767.0;
            const int32_t k = std::min<int32_t>(static_cast<int32_t>(n * exact) + 1, n);
            differing += k != scaleToRange(static_cast<int16_t>(r), n) ? 1 : 0;
        }
        EXPECT_GT(differing, 0) << "n = " << n;
    }
}

TEST_F(DrawingListTest, DistributionOverEveryValue) {
    const auto counts = [](int32_t n) {
        std::vector<int32_t> c(static_cast<std::size_t>(n), 0);
        for (int32_t r = 0; r <= 32767; ++r) {
            ++c[static_cast<std::size_t>(scaleToRange(static_cast<int16_t>(r), n) - 1)];
        }
        return c;
    };
    EXPECT_EQ(counts(6), (std::vector<int32_t>{5462, 5461, 5461, 5461, 5461, 5462}));
    for (const int32_t c : counts(20)) {
        EXPECT_TRUE(c == 1638 || c == 1639) << c;
    }
    // The ends: r = 0 gives the first, r = 32767 the last; a pool of one always gives it.
    for (const int32_t n : {1, 6, 20, 25, 84}) {
        EXPECT_EQ(scaleToRange(0, n), 1);
        EXPECT_EQ(scaleToRange(32767, n), n);
    }
    EXPECT_EQ(counts(1), std::vector<int32_t>{32768});
}

TEST_F(DrawingListTest, ExtremeValuesThroughTheDraws) {
    passwordProfile.passwordLength = 1;
    drawingList.state = stateBefore(32767);
    EXPECT_EQ(randomIndex('X'), 1);
    passwordProfile.passwordLength = 25;
    drawingList.state = stateBefore(32767);
    EXPECT_EQ(randomIndex('X'), 25);
    drawingList.state = stateBefore(32767);
    EXPECT_EQ(randomIndex('C'), 19);
}

TEST_F(DrawingListTest, DrawCharacterReadsThePoolItMeasured) {
    setSeed(1);
    char buffer[2] = {'?', '?'};
    EXPECT_EQ(drawCharacter('C', buffer), buffer);
    EXPECT_EQ(buffer[0], 'B'); // index 0
    EXPECT_EQ(buffer[1], '\0');
    drawCharacter('C', buffer);
    EXPECT_EQ(buffer[0], 'P'); // index 11
    // A pool holding a character twice gives it for two index ranges.
    setProfileText(passwordProfile.vowels, "AAE");
    std::map<char, int> seen;
    setSeed(3);
    for (int i = 0; i < 3000; ++i) {
        ++seen[drawCharacter('V', buffer)[0]];
    }
    EXPECT_GT(seen['A'], seen['E'] * 3 / 2);
}

TEST_F(DrawingListTest, LengthLetterAsACharacterStaysInsideThePool) {
    // A mask read from a file may hold "X"; as a character it must not index past the pool.
    setProfileText(passwordProfile.validChars, "AB");
    passwordProfile.passwordLength = 25;
    setSeed(7);
    char buffer[2];
    for (int i = 0; i < 500; ++i) {
        const char c = drawCharacter('X', buffer)[0];
        ASSERT_TRUE(c == 'A' || c == 'B');
    }
}

TEST_F(DrawingListTest, FreshSeedTakesLowBitsAndWaitsForAChange) {
    scriptClock({0x12345, 0x12345, 0x12345, 0x12346});
    EXPECT_EQ(freshSeed(), 0x2345);
    EXPECT_EQ(lastSeed, 0x2345);
    EXPECT_EQ(freshSeed(), 0x2346); // the same millisecond is read twice, then it moves on
}

TEST_F(DrawingListTest, AnInstalledWaitComesBeforeEachReadAgainAndChangesNoSeed) {
    static int waits = 0;
    waits = 0;
    setSeedWait([] { ++waits; });
    scriptClock({0x12345, 0x12345, 0x12345, 0x12346, 0x12347});
    EXPECT_EQ(freshSeed(), 0x2345);
    EXPECT_EQ(waits, 0);            // a new value at the first read: no wait
    EXPECT_EQ(freshSeed(), 0x2346); // the same millisecond twice more, a wait before each read
    EXPECT_EQ(waits, 2);
    EXPECT_EQ(freshSeed(), 0x2347);
    EXPECT_EQ(waits, 2);
}

TEST_F(DrawingListTest, FirstFreshSeedIsNeverZero) {
    scriptClock({0x30000, 0x30000, 0x30001});
    EXPECT_EQ(freshSeed(), 1);
}

TEST_F(DrawingListTest, ResetSeedsFromTheClock) {
    platform::setTickSource(platform::steppingClock(12345));
    resetDrawingList();
    EXPECT_EQ(lastSeed, 12345);
    EXPECT_EQ(nextValue(), 7584);
}
} // namespace
