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

// A character of a class's picks as the classic draw reads it: the byte, with this bit set when
// the class's uniqueness rule covers it.
constexpr uint16_t kClassicUnderUniqueness = 0x100;

// What the draw of one position reads, gathered in one small block: the loop of a batch keeps
// one for each position of the password, so that a draw follows one pointer, never through the
// class's containers. The class's faces hold the character of each of its picks together with
// whether the rule covers it: one look-up gives both, and the faces stay in the nearest cache.
struct ClassicStep {
    const uint16_t* faces = nullptr;
    uint64_t multiplier = 0;           // the class's, as below
    const ClassRules* rules = nullptr; // the class's pool and rules

    // The face of the value r of a state of the generator, read in place: bits 16 to 30 of the
    // state are r * 2^16, and the face is that of picks[(r * multiplier) >> 32].
    uint16_t faceOfState(uint32_t state) const {
        const uint64_t shifted = state & 0x7FFF0000u;
        return faces[(shifted * multiplier) >> 48];
    }
};

// The classic draw of one class letter. The generator value r (0 to 32767) gives the result
// picks[(r * multiplier) >> 32]. For most sizes n the multiplier is n * 2^32 / 32767 rounded
// up and picks holds the results in order and the last one again (r = 32767 gives n). Where
// the single-precision step decides otherwise (n a multiple of 31 or 151, for example) the
// multiplier is 2^32 and picks holds the result for each of the 32,768 values. Which of the two
// serves is settled by comparing the two with the classic draw's own arithmetic at both ends of
// every run of values that give one result. A class with a pool also holds, for each pick, its
// face: the character pool[pick] and its rule (for "X" a zero), so that drawing a character
// takes one multiplication and one look-up.
struct ClassicDraw {
    bool prepared = false;
    std::vector<int16_t> picks;
    uint64_t multiplier = 0;
    std::vector<uint16_t> faces; // as ClassicStep reads them
    ClassicStep step;            // the above as one draw reads it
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
// reads both from the class's table. Takes exactly one value of the generator, which it reads
// in place from the new state.
[[gnu::always_inline]] inline DrawnCharacter drawCharacter(const ClassicStep& step,
                                                           DrawingList& list) {
    nextValue(list);
    const uint16_t face = step.faceOfState(list.state);
    return {static_cast<char>(face), (face & kClassicUnderUniqueness) != 0};
}
