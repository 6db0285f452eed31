#pragma once
// The one step that makes a profile strong: random characters of a fixed length from the 82
// characters every site takes, long enough for 100 bits from the characters drawn.
#include "generator/rules/password_profile.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The bits of a strong password.
inline constexpr double kStrongBits = 100.0;

// The characters of a strong profile: the whole mixed pool without the space and the pound
// sign, 82 characters.
std::string strongCharacters();
// The shortest length (at most 25) whose characters, each drawn among `poolSize`, give at
// least 100 bits.
int16_t strongLength(std::size_t poolSize);
// Makes the profile strong in one step: random characters of a fixed length (createMethod 2),
// capital and small letters (separateCase 1), repeats allowed (uniqueAll 0), validChars the
// strong characters, and passwordLength the given length, or with 0 the shortest that gives
// at least 100 bits from the characters drawn (16 of 82; 17 of the 76 left while the
// look-alikes are left out). The other fields stay.
void makeProfileStrong(PasswordProfile& profile, int16_t lengthOrZero);
