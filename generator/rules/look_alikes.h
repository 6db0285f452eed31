#pragma once
// Leaving out the characters that are easily taken for one another: 0 O o 1 I l |. The setting
// changes the pools that passwords are drawn from (drawingPool), never the profile.
#include <string_view>

inline constexpr std::string_view kLookAlikeCharacters = "0Oo1Il|";

// Off at start.
void leaveOutLookAlikes(bool leaveOut);
bool lookAlikesLeftOut();
// Whether ch is one of the look-alikes.
bool isLookAlike(char ch);
