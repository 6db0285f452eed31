#pragma once
// The one random generator of the program and the draws built on it. The same seed and the
// same profile always give the same passwords. Behind the same draws sits a second source, the
// system's random generator, chosen with selectRandomSource; callers never ask which one draws.
#include "generator/batch_plan.h"
#include "generator/random_source.h"

#include <cstddef>
#include <cstdint>

struct DrawingList {
    uint32_t state = 1; // draws before any reset follow the sequence of seed 1
};

extern DrawingList drawingList;
// The seed of the last reset; only freshSeed changes it.
extern uint16_t lastSeed;
// The source the draws come from; selectRandomSource sets it.
extern RandomSource drawingSource;

void setSeed(uint16_t seed);
// One step of the generator's state, modulo 2^32.
constexpr uint32_t kStepFactor = 214013u;
constexpr uint32_t kStepIncrement = 2531011u;
constexpr uint32_t stepState(uint32_t state) {
    return state * kStepFactor + kStepIncrement;
}
// The generator value of a state: 0 to 32767.
constexpr int16_t valueOf(uint32_t state) {
    return static_cast<int16_t>((state >> 16) & 0x7FFFu);
}

// Advances the state and returns a value from 0 to 32767.
inline int16_t nextValue(DrawingList& list = drawingList) {
    list.state = stepState(list.state);
    return valueOf(list.state);
}
// A seed from the low 16 bits of the millisecond counter, different from lastSeed; polls the
// counter until it moves on.
uint16_t freshSeed();
// setSeed(freshSeed()) for the classic source. The system's generator takes no seed, so under
// it a reset leaves the classic state and lastSeed alone and never waits for the clock.
void resetDrawingList();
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

// A run of draws held by its caller, such as generateBatch for one password: the drawing
// list's state and the source, kept in registers while the run lasts. The caller puts the
// state back into drawingList when it is done.
struct DrawRun {
    DrawingList list = drawingList; // the state of the last value drawn
    RandomSource source = drawingSource;
};

// nextValue within a run: the same values in the same order.
inline int16_t nextValue(DrawRun& run) {
    run.list.state = stepState(run.list.state);
    return valueOf(run.list.state);
}

// For "X" a length from 1 to passwordLength; for any other letter an index into
// classPool(classLetter). Takes exactly one value of the classic generator, or one uniform
// draw of the system's, several of which come from one word of its output. The prepared form
// works from the class's draw within a run.
inline int16_t randomIndex(ClassDraw& draw, DrawRun& run) {
    if (run.source == RandomSource::classic) {
        const auto r = static_cast<uint64_t>(nextValue(run));
        return draw.picks.data()[(r * draw.multiplier) >> 32]; // at most size: no check
    }
    return static_cast<int16_t>(draw.first + static_cast<int32_t>(draw.dice.next()));
}
inline int16_t randomIndex(char classLetter) {
    DrawRun run;
    const int16_t index = randomIndex(classDraw(classLetter), run);
    drawingList = run.list;
    return index;
}

// Draws one character of the class into buffer[0], a zero into buffer[1]; returns buffer.
// The classic generator's value picks the character from the class's table of its picks'
// characters; the system's die has the pool's characters for faces.
inline char* drawCharacter(const DrawStep& step, char buffer[2], DrawRun& run) {
    if (run.source == RandomSource::classic) {
        buffer[0] = step.character(static_cast<uint16_t>(nextValue(run)));
    } else {
        buffer[0] = static_cast<char>(step.draw->characters.next()); // the face's byte
    }
    buffer[1] = '\0';
    return buffer;
}

// A character drawn for a password, and whether the class's uniqueness rule covers it.
struct DrawnCharacter {
    char ch;
    bool underUniqueness;
};
// drawCharacter with the uniqueness test prepared: the classic generator's value reads both
// from the class's table, the system's face holds both.
inline DrawnCharacter drawForPassword(const DrawStep& step, DrawRun& run) {
    if (run.source == RandomSource::classic) {
        run.list.state = stepState(run.list.state); // nextValue, its value read by the step
        const char ch = step.characterOfState(run.list.state);
        return {ch, step.underUniqueness(ch)};
    }
    const uint32_t face = step.draw->characters.next();
    return {static_cast<char>(face), (face & kUnderUniqueness) != 0};
}
inline char* drawCharacter(ClassDraw& draw, char buffer[2], DrawRun& run) {
    return drawCharacter(draw.step, buffer, run);
}
// "X" is the length draw; as a character class (a mask read from a file) it stands for the
// whole password, so the index always lies inside the pool it is read from.
inline char* drawCharacter(char classLetter, char buffer[2]) {
    DrawRun run;
    drawCharacter(classDraw(classLetter == 'X' ? 'Y' : classLetter), buffer, run);
    drawingList = run.list;
    return buffer;
}
