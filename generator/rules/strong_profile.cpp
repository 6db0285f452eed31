#include "generator/rules/strong_profile.h"

#include "generator/rules/default_pools.h"
#include "generator/rules/look_alikes.h"
#include "generator/rules/password_rules.h"

#include <algorithm>
#include <cmath>

namespace {
// The strong characters a password draws among: the look-alikes leave 76 while they are left
// out (the pool is never left empty or too small by them, having no uniqueness rule).
std::size_t charactersDrawn(std::string_view pool) {
    if (!lookAlikesLeftOut()) {
        return pool.size();
    }
    return static_cast<std::size_t>(
        std::count_if(pool.begin(), pool.end(), [](char c) { return !isLookAlike(c); }));
}
} // namespace

std::string strongCharacters() {
    std::string characters(poolAllMixed);
    std::erase_if(characters, [](char c) { return c == ' ' || c == '\xA3'; });
    return characters;
}

int16_t strongLength(std::size_t poolSize) {
    const double perCharacter = poolSize > 1 ? std::log2(static_cast<double>(poolSize)) : 0.0;
    int16_t length = 1;
    while (length < kMaxPasswordLength && length * perCharacter < kStrongBits) {
        ++length;
    }
    return length;
}

void makeProfileStrong(PasswordProfile& profile, int16_t lengthOrZero) {
    const std::string characters = strongCharacters();
    profile.createMethod = 2;
    profile.separateCase = 1;
    profile.uniqueAll = 0;
    setProfileText(profile.validChars, characters);
    profile.passwordLength =
        lengthOrZero != 0 ? lengthOrZero : strongLength(charactersDrawn(characters));
}
