/*
 * Turns the exact count and the entropy walk for a profile into bits, and those into the report
 * and the verdict. The space figure depends on the profile alone, so the random source never caps
 * it, while both generator figures go through the classic limit. The report for a profile ends in
 * the overload that takes plain numbers. That overload caps nothing, so figures worked out
 * elsewhere must arrive already capped.
 */
#include "generator/strength/password_strength.h"

#include "generator/strength/password_entropy.h"
#include "generator/strength/password_space.h"
#include "generator/strength/strength_verdict.h"

#include <algorithm>
#include <cstdio>

namespace {
// The classic generator's 65,536 seeds: no password has less than one chance in 65,536.
double classicAtMost(double bits, RandomSource source) {
    // For the classic source 25.43 bits become 16, while 12.5 stay as they are.
    return source == RandomSource::classic ? std::min(16.0, bits) : bits;
}
} // namespace

double passwordSpaceBits(const PasswordProfile& profile) {
    return countPasswords(profile).log2();
}

double mostLikelyBits(const PasswordProfile& profile, RandomSource source) {
    return classicAtMost(passwordEntropy(profile).mostLikelyBits, source);
}

std::string strengthReport(const PasswordProfile& profile, RandomSource source) {
    // Taken once for both figures: calling mostLikelyBits here would repeat the whole walk over
    // the positions.
    const PasswordEntropy entropy = passwordEntropy(profile);
    return strengthReport(passwordSpaceBits(profile), classicAtMost(entropy.shannonBits, source),
                          classicAtMost(entropy.mostLikelyBits, source), source);
}

std::string strengthReport(double spaceBits, double generatorBits, double mostLikelyBits,
                           RandomSource source) {
    const bool classic = source == RandomSource::classic;
    char text[200];
    std::snprintf(text, sizeof text,
                  "password space: %.2f bits\ngenerator: %.2f bits (%s)\n"
                  "most likely password: %.2f bits\n",
                  spaceBits, generatorBits,
                  classic ? "one of 65,536 sequences" : "the system's random generator",
                  mostLikelyBits);
    return text + verdictLines(mostLikelyBits);
}

Verdict strengthVerdict(const PasswordProfile& profile, RandomSource source) {
    // 65,536 sequences are never more than poor, however the bits print.
    return source == RandomSource::classic ? Verdict::poor
                                           : verdictOf(mostLikelyBits(profile, source));
}
