#pragma once
// What the strength figures mean to a user: a verdict on the most likely password's bits, and
// the time an offline attacker needs to try that many guesses.
#include "generator/rules/strong_profile.h"

#include <cstdint>
#include <string>

enum class Verdict : uint8_t { poor, weak, good, excellent };

// The bits at which each better verdict begins: poor below 40, weak below 75, good below 100.
inline constexpr double kWeakBits = 40.0;
inline constexpr double kGoodBits = 75.0;
inline constexpr double kExcellentBits = kStrongBits;
// Guesses a second of an offline attack on a fast hash.
inline constexpr double kGuessesPerSecond = 1e10;

// The bits as the strength lines print them: rounded to two decimals.
double bitsAsPrinted(double bits);
// The verdict on the bits as printed.
Verdict verdictOf(double bits);
// "poor", "weak", "good", "excellent".
const char* verdictWord(Verdict verdict);
// How long `seconds` reads: "under a second", "N seconds", "N minutes", "N hours", "N days",
// "N years" (digits alone, below a million years of 365.25 days), else "M.Me+EE years". The
// unit is chosen first, then N is rounded; it is singular when N is 1.
std::string guessingTime(double seconds);
// Two lines, each ending "\n", on the most likely password's bits (as printed):
//   "verdict: poor\n"
//   "offline guessing: 2^25.43 guesses take under a second at 10^10 a second\n"
std::string verdictLines(double mostLikelyBits);
