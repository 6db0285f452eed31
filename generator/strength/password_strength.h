#pragma once
// How strong the passwords of a profile are: how many different ones it can give, and what
// one of them is worth as a generator draws it.
#include "generator/engines/random_source.h"
#include "generator/rules/password_profile.h"
#include "generator/strength/strength_verdict.h"

#include <string>

// log2 of the number of different passwords the profile can give.
double passwordSpaceBits(const PasswordProfile& profile);
// -log2 of the chance of the likeliest password; at most 16 bits for the classic generator.
double mostLikelyBits(const PasswordProfile& profile, RandomSource source);
// Five lines, each ending "\n":
//   "password space: 25.43 bits\n"
//   "generator: 16.00 bits (one of 65,536 sequences)\n" or
//   "generator: 25.43 bits (the system's random generator)\n"
//   "most likely password: 16.00 bits\n"
// and the two verdict lines on the most likely password (verdictLines).
std::string strengthReport(const PasswordProfile& profile, RandomSource source);
// The same lines for figures worked out elsewhere: passphrases, passwords that hold every kind.
std::string strengthReport(double spaceBits, double generatorBits, double mostLikelyBits,
                           RandomSource source);
// The verdict on the most likely password; always poor for the classic generator.
Verdict strengthVerdict(const PasswordProfile& profile, RandomSource source);
