#pragma once
// The classic generator's draws: a generator value as an index of a class (randomIndex) and as
// a character of its pool (drawCharacter), each taking exactly one value. The arithmetic is the
// classic one, single-precision step included; a class prepares it as a table of its picks.
#include "generator/engines/drawing_list.h"
#include "generator/engines/password_characters.h"
#include "generator/rules/pool_plan.h"

#include <cstdint>
#include <vector>

// The values of the classic generator, 0 to 32767.
constexpr int32_t kGeneratorValues = 32768;

// Steps 3 to 6 of a draw: the generator value r (0 to 32767) as a number from 1 to n.
inline int32_t scaleToRange(int16_t r, int32_t n) {
    // The quotient is rounded once to single precision; that rounding decides some results
    // (r = 1057 with n = 31 gives 1, not 2). The product with n is exact in double.
    const float q = static_cast<float>(r) / 32767.0f;
    const double p = static_cast<double>(n) * static_cast<double>(q);
    int32_t k = static_cast<int32_t>(p) + 1;
    if (k > n) {
        k = n;
    }
    if (k < 1) {
        k = 1;
    }
    return k;
}

// What the draw of one position reads, gathered in one small block: the loop of a batch keeps
// one for each position of the password, so that a draw follows one pointer, never through the
// class's containers. The class's table holds, for each byte ch, subjectToUniqueness(ch,
// letter), and after them the character of each of the class's picks: one small block, so that
// a draw and its uniqueness test read from one pointer and stay in the nearest cache.
struct ClassicStep {
    const uint8_t* table = nullptr;
    uint64_t multiplier = 0;           // the class's, as below
    const ClassRules* rules = nullptr; // the class's pool and rules

    char character(uint16_t r) const {
        return static_cast<char>(table[256 + ((static_cast<uint64_t>(r) * multiplier) >> 32)]);
    }
    bool underUniqueness(char ch) const { return table[static_cast<uint8_t>(ch)] == 1; }
};

// The classic draw of one class letter. The generator value r (0 to 32767) gives the result
// picks[(r * multiplier) >> 32]. For most sizes n the multiplier is n * 2^32 / 32767 rounded
// up and picks holds the results in order and the last one again (r = 32767 gives n). Where
// the single-precision step decides otherwise (n a multiple of 31 or 151, for example) the
// multiplier is 2^32 and picks holds the result for each of the 32,768 values. Which of the two
// serves is settled by comparing the two with the classic draw's own arithmetic at both ends of
// every run of values that give one result. A class with a pool also holds, for each pick, the
// character pool[pick] itself (for "X" a zero), so that drawing a character takes one
// multiplication and one look-up.
struct ClassicDraw {
    bool prepared = false;
    std::vector<int16_t> picks;
    uint64_t multiplier = 0;
    std::vector<uint8_t> table; // the uniqueness rules and the characters, as ClassicStep reads
    ClassicStep step;           // the above as one draw reads it
};

// Prepares the classic draw of a class from its rules.
void prepareClassicDraw(ClassicDraw& draw, const ClassRules& rules);

// For "X" a length from 1 to passwordLength; for any other letter an index into its pool.
// Takes exactly one value of the generator.
inline int16_t randomIndex(const ClassicDraw& draw, DrawingList& list) {
    const auto r = static_cast<uint64_t>(nextValue(list));
    return draw.picks.data()[(r * draw.multiplier) >> 32]; // at most size: no check
}

// One character of the position's class, and whether its uniqueness rule covers it: the value
// reads both from the class's table. Takes exactly one value of the generator.
[[gnu::always_inline]] inline DrawnCharacter drawCharacter(const ClassicStep& step,
                                                           DrawingList& list) {
    const char ch = step.character(static_cast<uint16_t>(nextValue(list)));
    return {ch, step.underUniqueness(ch)};
}
