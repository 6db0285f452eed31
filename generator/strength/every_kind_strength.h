#pragma once
// The strength figures of the passwords that hold every kind of character their pool has
// (character_kinds.h): they are the passwords of fixed length drawn as usual and kept only when
// they hold every kind, so each of them is exactly as likely as it is among the passwords drawn.
#include "generator/engines/random_source.h"

// For the current profile, whose every-kind refusal is none; counted exactly by inclusion and
// exclusion over the kinds.
struct EveryKindFigures {
    double spaceBits = 0;
    double generatorBits = 0;  // the Shannon entropy of one kept password
    double mostLikelyBits = 0; // -log2 of the chance of the likeliest kept password
};
EveryKindFigures everyKindFigures(RandomSource source);
