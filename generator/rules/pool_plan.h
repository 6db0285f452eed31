#pragma once
// What either generator needs of the current profile to draw a batch, made once per profile and
// pool filter setting instead of once per character: for each kind of class letter its pool and
// which of its characters fall under a uniqueness rule, and the class of each position.
#include "generator/rules/password_rules.h"

#include <array>
#include <cstdint>
#include <string>

// How much of a pool falls under a uniqueness rule: a character drawn at a position covered
// whole or not at all needs no look-up to tell.
enum class RuleCover : uint8_t { none, some, whole };

// The kinds of class letter: "C", "V", "D", "O", "Y", the length draw "X", and the rest of the
// letters together, which draw alike.
constexpr std::size_t kClassKinds = 7;
constexpr std::size_t classIndex(char classLetter) {
    switch (classLetter) {
    case 'C':
        return 0;
    case 'V':
        return 1;
    case 'D':
        return 2;
    case 'O':
        return 3;
    case 'Y':
        return 4;
    case 'X':
        return 5;
    default:
        return 6;
    }
}

// One kind of class letter under the profile.
struct ClassRules {
    bool prepared = false;
    std::string pool;  // drawingPool(letter), a zero for an empty one; for "X" none
    int32_t size = 1;  // the number of results: the pool's size, or the length bound (at least 1)
    int32_t bound = 0; // what the classic arithmetic scales to: the pool's size, or passwordLength
    int16_t first = 0; // the smallest result: 1 for the length draw "X", else 0
    std::array<uint8_t, 256> underRule{}; // subjectToUniqueness(ch, letter) for each byte
    RuleCover cover = RuleCover::none;    // how much of the pool the rule covers

    bool underUniqueness(char ch) const { return underRule[static_cast<uint8_t>(ch)] == 1; }
};

class PoolPlan {
  public:
    // The rules of the class letter, prepared when first asked for.
    const ClassRules& classRules(char classLetter);
    // The kind of class letter of each position of a password (classIndex): random characters
    // draw as "Y", the positions of a mask as their letters do.
    using Positions = std::array<uint8_t, kMaxPasswordLength>;
    const Positions& positions() {
        if (!positionsMade_) [[unlikely]] {
            makePositions();
        }
        return positions_;
    }
    // The rules of a kind of class letter that positions() gives, once asked for there.
    const ClassRules& rulesOfKind(std::size_t kind) const { return classes_[kind]; }
    // The length of every password of a batch (at most 25), or 0 when each draws its own.
    int32_t fixedLength() {
        positions();
        return fixedLength_;
    }
    // Whether any uniqueness rule is set.
    bool anyRule() const { return anyRule_; }
    // A number that differs each time the plan is made for another profile or filter setting.
    uint32_t generation() const { return generation_; }
    void forget();

  private:
    void makePositions();

    std::array<ClassRules, kClassKinds> classes_;
    Positions positions_{};
    int32_t fixedLength_ = 0;
    bool positionsMade_ = false;
    bool anyRule_ = false;
    uint32_t generation_ = 0;
};

// The plan of passwordProfile and the pool filters as they are now; it is made again whenever
// either has changed.
PoolPlan& currentPoolPlan();
