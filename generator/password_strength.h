#pragma once
// How many different passwords a profile can give, and how many of them a generator reaches.
#include "generator/password_profile.h"
#include "generator/random_source.h"

#include <string>

// log2 of the number of different passwords the profile can give.
double passwordSpaceBits(const PasswordProfile& profile);
// min(16, space) for classic, whose 65,536 seeds each give one sequence; the space for system.
double generatorBits(const PasswordProfile& profile, RandomSource source);
// Two lines, each ending "\n":
//   "password space: 25.43 bits\n"
//   "generator: 16.00 bits (one of 65,536 sequences)\n" or
//   "generator: 25.43 bits (the system's random generator)\n"
std::string strengthReport(const PasswordProfile& profile, RandomSource source);
