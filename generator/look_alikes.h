#pragma once
// Leaving out the characters that are easily taken for one another: 0 O o 1 I l |. The setting
// changes the pools that passwords are drawn from, never the profile.
#include <string>
#include <string_view>

inline constexpr std::string_view kLookAlikeCharacters = "0Oo1Il|";

// Off at start.
void leaveOutLookAlikes(bool leaveOut);
bool lookAlikesLeftOut();

// The characters that the class of a drawing letter draws from under the current profile:
// classPool(letter), less the excluded characters (excluded_characters.h), less the
// look-alikes while they are left out. A pool keeps them all when
// it would otherwise be left empty, or, for a class under a uniqueness rule, with fewer
// characters than the password has positions of that class, so that the rule still holds.
std::string drawingPool(char letter);
