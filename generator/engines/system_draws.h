#pragma once
// The system's generator's draws of one class: a number of its range (randomIndex) and a
// character of its pool (drawCharacter), from dice of the system's random words.
#include "generator/engines/password_characters.h"
#include "generator/engines/system_dice.h"
#include "generator/rules/pool_plan.h"

#include <cstdint>

// A class's character as its die rolls it: the byte, with this bit set when the class's
// uniqueness rule covers it.
constexpr uint32_t kUnderUniqueness = 0x100;

struct SystemDraw {
    bool prepared = false;
    int16_t first = 0;     // the smallest result: 1 for the length draw "X", else 0
    SystemDice dice;       // a number from 0 to size - 1
    SystemDice characters; // and a character of the pool as a face (see kUnderUniqueness)
};

// What the draw of one position reads.
struct SystemStep {
    SystemDraw* draw = nullptr;
    const ClassRules* rules = nullptr;
};

void prepareSystemDraw(SystemDraw& draw, const ClassRules& rules);

// For "X" a length from 1 to passwordLength; for any other letter an index into its pool. One
// uniform draw, several of which come from one word of the system's output.
inline int16_t randomIndex(SystemDraw& draw) {
    return static_cast<int16_t>(draw.first + static_cast<int32_t>(draw.dice.next()));
}

// One character of the position's class, and whether its uniqueness rule covers it: the die's
// face holds both.
[[gnu::always_inline]] inline DrawnCharacter drawCharacter(const SystemStep& step) {
    const uint32_t face = step.draw->characters.next();
    return {static_cast<char>(face), (face & kUnderUniqueness) != 0};
}
