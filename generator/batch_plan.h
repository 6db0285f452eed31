#pragma once
// What batch generation needs of the current profile, made once per profile instead of once
// per character: each class's draw, which of its characters fall under a uniqueness rule, and
// the class of every position.
#include "generator/drawing_list.h"
#include "generator/password_batch.h"

#include <array>
#include <cstdint>
#include <vector>

// A set of byte values, 256 bits.
struct CharSet {
    std::array<uint64_t, 4> bits{};
    bool has(uint8_t c) const { return ((bits[c >> 6] >> (c & 63u)) & 1u) != 0; }
    void add(uint8_t c) { bits[c >> 6] |= uint64_t{1} << (c & 63u); }
    // Whether c is in this set and in the other.
    bool bothHave(const CharSet& other, uint8_t c) const {
        return (((bits[c >> 6] & other.bits[c >> 6]) >> (c & 63u)) & 1u) != 0;
    }
};

struct ClassPlan {
    PreparedDraw draw; // a character of classPool for the class's letter
    // The characters ch with subjectToUniqueness(ch, letter) 1; empty without a rule.
    CharSet underUniqueness;
    bool unique = false; // underUniqueness is not empty
};

struct BatchPlan {
    bool drawsLength = false; // createMethod 1: each password draws its length
    PreparedDraw length;      // the length draw, cut to a slot's 25 characters
    int16_t fixedLength = 0;  // the other methods: every password's length
    bool unique = false;      // some uniqueness flag is set
    std::vector<ClassPlan> classes;
    std::array<const ClassPlan*, kMaxPasswordLength> positions{}; // the class of each position
};

// The plan of passwordProfile as it is now; made again whenever the profile has changed.
const BatchPlan& currentBatchPlan();
