#include "generator/password_strength.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
std::string_view poolOf(const PasswordProfile& p, char letter) {
    PasswordProfile kept = passwordProfile;
    passwordProfile = p;
    const std::string_view pool = classPool(letter);
    passwordProfile = kept;
    return pool;
}
} // namespace

double passwordSpaceBits(const PasswordProfile& p) {
    double bits = 0.0;
    if (p.createMethod == 1 || p.createMethod == 2) {
        bits = std::log2(static_cast<double>(poolOf(p, 'Y').size())) *
               std::clamp<int>(p.passwordLength, 0, 25);
    } else {
        for (const char c : profileTextView(p.passwordMask)) {
            bits += std::log2(static_cast<double>(poolOf(p, c == 'X' ? 'Y' : c).size()));
        }
    }
    return bits;
}

double generatorBits(const PasswordProfile& profile, RandomSource source) {
    const double space = passwordSpaceBits(profile);
    return source == RandomSource::classic ? std::min(16.0, space) : space;
}

std::string strengthReport(const PasswordProfile& profile, RandomSource source) {
    char line[128];
    std::snprintf(line, sizeof line, "password space: %.2f bits\n", passwordSpaceBits(profile));
    std::string out = line;
    if (source == RandomSource::classic) {
        std::snprintf(line, sizeof line, "generator: %.2f bits (one of 65,536 sequences)\n",
                      generatorBits(profile, source));
    } else {
        std::snprintf(line, sizeof line, "generator: %.2f bits (the system's random generator)\n",
                      generatorBits(profile, source));
    }
    return out + line;
}
