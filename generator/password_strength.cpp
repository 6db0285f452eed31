#include "generator/password_strength.h"

#include "generator/password_space.h"

#include <algorithm>
#include <cstdio>

double passwordSpaceBits(const PasswordProfile& profile) {
    return countPasswords(profile).log2();
}

double generatorBits(const PasswordProfile& profile, RandomSource source) {
    // The classic generator starts every sequence from one of 65,536 seeds, so no password
    // and no batch can be one of more than 65,536.
    const double space = passwordSpaceBits(profile);
    return source == RandomSource::classic ? std::min(16.0, space) : space;
}

std::string strengthReport(const PasswordProfile& profile, RandomSource source) {
    const double space = passwordSpaceBits(profile);
    char text[160];
    if (source == RandomSource::classic) {
        std::snprintf(text, sizeof text,
                      "password space: %.2f bits\ngenerator: %.2f bits (one of 65,536 sequences)\n",
                      space, std::min(16.0, space));
    } else {
        std::snprintf(text, sizeof text,
                      "password space: %.2f bits\ngenerator: %.2f bits (the system's random "
                      "generator)\n",
                      space, space);
    }
    return text;
}
