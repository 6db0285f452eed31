#pragma once
// Passwords that hold every kind of character their pool has: at least one capital, one small
// letter, one digit and one other character, of those kinds the pool holds. They are the
// passwords of fixed length drawn as usual and kept only when they hold every kind, so each of
// them is exactly as likely as it is among the passwords drawn.
#include "generator/password_profile.h"
#include "generator/random_source.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The kinds as bits: capital, small letter, digit, other character.
using CharacterKinds = uint8_t;
CharacterKinds kindOf(char ch);
CharacterKinds kindsOf(std::string_view text);
int kindCount(CharacterKinds kinds);
bool holdsEveryKind(std::string_view password, CharacterKinds kinds);

// The kinds the passwords of the current profile must hold: those of its fixed-length pool as
// it is drawn from (exclusion and look-alikes applied).
CharacterKinds requiredKinds();
// Why the current profile cannot draw every kind, in the tool's words: only fixed lengths can,
// and only when the length is at least the number of kinds. None when it can.
std::optional<std::string> everyKindRefusal();

// The three strength figures of the passwords that hold every kind, for the current profile
// (whose refusal is none), counted exactly by inclusion and exclusion over the kinds.
struct EveryKindFigures {
    double spaceBits = 0;
    double generatorBits = 0;  // the Shannon entropy of one kept password
    double mostLikelyBits = 0; // -log2 of the chance of the likeliest kept password
};
EveryKindFigures everyKindFigures(RandomSource source);

// Fills passwordBatch with eight passwords that hold every kind, taken in order from the
// batches that draw() puts into passwordBatch; the passwords passed over are wiped.
void drawEveryKindBatch(CharacterKinds kinds, const std::function<void()>& draw);
