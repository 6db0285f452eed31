#pragma once
// The rules every password of a profile follows, whichever generator draws it: its greatest
// length and the slot that holds it, the class letter each position draws with, and which
// characters may not repeat within a password.
#include "generator/rules/password_profile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr int16_t kMaxPasswordLength = 25;
constexpr std::size_t kSlotSize = 26; // at most 25 characters and a zero
// One password as a slot of the batch holds it.
using PasswordSlot = std::array<char, kSlotSize>;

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

// 1 when ch falls under a uniqueness flag set for the class, else 0.
int16_t subjectToUniqueness(char ch, char classLetter);
// 1 when the string holds the byte ch, else 0.
int16_t containsChar(std::string_view text, char ch);
// Whether at least one of the five uniqueness flags is set (holds exactly 1).
bool anyUniquenessRule(const PasswordProfile& profile);
