#pragma once
// The uniqueness test of a password being drawn, shared by both engines: which characters the
// password holds so far, whether a drawn character may be appended (acceptCharacter), and the
// redraws after a refusal.
#include "generator/rules/pool_plan.h"

#include <array>
#include <cstdint>

// A character drawn for a password, and whether the class's uniqueness rule covers it.
struct DrawnCharacter {
    char ch;
    bool underUniqueness;
};

// The characters of a password, as the uniqueness test asks for them: for each character the
// number of the last password it went into. A new record needs no clearing; only a wrap of the
// count, once in four billion passwords, clears the table. Only the newest record is whole, so
// each is used while no other is made.
class PasswordCharacters {
  public:
    // The numbers of the next count records (count at most 8), taken at once: the first.
    static uint32_t takeNumbers(uint32_t count) {
        if (count_ > UINT32_MAX - count) {
            lastPasswordOf_.fill(0);
            count_ = 0;
        }
        const uint32_t first = count_ + 1;
        count_ += count;
        return first;
    }
    // A new record with a number taken for it.
    explicit PasswordCharacters(uint32_t number) : mark_(number) {}
    bool holds(char ch) const { return lastPasswordOf_[static_cast<uint8_t>(ch)] == mark_; }
    void add(char ch) const { lastPasswordOf_[static_cast<uint8_t>(ch)] = mark_; }

  private:
    static inline uint32_t count_ = 0;
    static inline std::array<uint32_t, 256> lastPasswordOf_{};
    uint32_t mark_;
};

// 1 when the drawn character may be appended to the password so far, -1 when it repeats a
// character already there and falls under a uniqueness flag.
[[gnu::always_inline]] inline int16_t acceptCharacter(DrawnCharacter drawn,
                                                      const PasswordCharacters& sofar) {
    return drawn.underUniqueness && sofar.holds(drawn.ch) ? -1 : 1;
}

// Whether some character of the class's pool could still be appended; a validated profile
// always leaves one. The record is passed by value, so that no draw loop's state has its
// address taken.
bool someCharacterAcceptable(const ClassRules& rules, PasswordCharacters sofar);

// Draws again (draw() gives the next DrawnCharacter) while the character breaks a uniqueness
// rule. After many refusals in a row it makes sure that the pool still holds an acceptable
// character at all: a profile taken unvalidated from a file may not, and the password then
// keeps the repeat instead of hanging. (Once one is acceptable it stays so while the password
// waits for it, so a later look again, after 2^32 refusals, would find the same.)
template <class Draw>
[[gnu::always_inline]] inline char redrawUntilAccepted(DrawnCharacter drawn,
                                                       const PasswordCharacters& sofar,
                                                       const ClassRules& rules, Draw&& draw) {
    constexpr uint32_t kRefusalsBeforeCheck = 64;
    for (uint32_t left = kRefusalsBeforeCheck; acceptCharacter(drawn, sofar) != 1; --left) {
        if (left == 0 && !someCharacterAcceptable(rules, sofar)) [[unlikely]] {
            break;
        }
        drawn = draw();
    }
    return drawn.ch;
}

// Fills the slots with passwords of length characters, the step of each position given:
// draw(step) gives a DrawnCharacter of the step's class, and step.rules its rules. With the
// uniqueness rules fixed for each copy of the loop, no draw tests them.
template <bool kUnique, class Step, class Draw>
[[gnu::always_inline]] inline void fillPasswords(const Step* positions, PasswordSlot* slots,
                                                 int count, int length, Draw&& draw) {
    const uint32_t firstNumber =
        kUnique ? PasswordCharacters::takeNumbers(static_cast<uint32_t>(count)) : 0;
    for (int slot = 0; slot < count; ++slot) {
        const PasswordCharacters sofar(firstNumber + static_cast<uint32_t>(slot));
        char* text = slots[slot].data();
        for (int j = 0; j < length; ++j) {
            const Step& step = positions[j];
            const DrawnCharacter drawn = draw(step);
            char ch = drawn.ch;
            if (kUnique) {
                if (acceptCharacter(drawn, sofar) != 1) [[unlikely]] {
                    ch = redrawUntilAccepted(drawn, sofar, *step.rules, [&] { return draw(step); });
                }
                sofar.add(ch); // without a rule nothing asks what the password holds
            }
            text[j] = ch;
        }
    }
}
