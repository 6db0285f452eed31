#pragma once
// What batch generation needs of the current profile, made once per profile instead of once
// per character: each class's draw, which of its characters fall under a uniqueness rule, and
// the class of every position.
#include "generator/drawing_list.h"
#include "generator/password_batch.h"

#include <array>
#include <cstdint>
#include <vector>

// Positions of a mask that draw alike share a class letter: "X" draws as "Y", and every letter
// outside "C", "V", "D", "O" and "Y" draws from the whole-password pool with no uniqueness rule,
// as "Z".
constexpr char drawingLetter(char maskLetter) {
    switch (maskLetter) {
    case 'C':
    case 'V':
    case 'D':
    case 'O':
    case 'Y':
        return maskLetter;
    case 'X':
        return 'Y';
    default:
        return 'Z';
    }
}

// A table of 256 entries, one for each byte value.
using ByteTable = std::array<uint8_t, 256>;

struct ClassPlan {
    PreparedDraw draw; // a character of classPool for the class's letter
    // underUniqueness[ch] is subjectToUniqueness(ch, letter).
    ByteTable underUniqueness{};
};

struct PositionPlan {
    DrawHandle draw;
    const ByteTable* underUniqueness = nullptr; // none when no rule covers the class
};

struct BatchPlan {
    bool drawsLength = false; // createMethod 1: each password draws its length
    PreparedDraw length;      // the length draw, cut to a slot's 25 characters
    int16_t fixedLength = 0;  // the other methods: every password's length
    std::vector<ClassPlan> classes;
    std::array<PositionPlan, kMaxPasswordLength> positions{};
};

// The plan of passwordProfile as it is now; made again whenever the profile has changed.
const BatchPlan& currentBatchPlan();
