#include "generator/rules/drawing_pool.h"

#include "generator/rules/look_alikes.h"
#include "generator/rules/password_profile.h"
#include "generator/rules/password_rules.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

namespace {
// Whether a filter in force leaves the character out of every pool.
bool leftOut(char ch) {
    return lookAlikesLeftOut() && isLookAlike(ch);
}

bool anyFilterInForce() {
    return lookAlikesLeftOut();
}

// The positions of a password that draw with this letter; under random lengths, the most.
std::size_t positionsOf(char letter) {
    const PasswordProfile& p = passwordProfile;
    if (p.createMethod == 1 || p.createMethod == 2) {
        const int32_t length = std::clamp<int32_t>(p.passwordLength, 0, kMaxPasswordLength);
        return letter == 'Y' ? static_cast<std::size_t>(length) : 0;
    }
    const std::string_view mask = profileTextView(p.passwordMask).substr(0, kMaxPasswordLength);
    return static_cast<std::size_t>(std::count_if(
        mask.begin(), mask.end(), [letter](char m) { return drawingLetter(m) == letter; }));
}

std::size_t distinctCharacters(std::string_view text) {
    std::array<bool, 256> seen{};
    std::size_t count = 0;
    for (const char ch : text) {
        bool& s = seen[static_cast<unsigned char>(ch)];
        count += s ? 0 : 1;
        s = true;
    }
    return count;
}
} // namespace

std::string drawingPool(char letter) {
    const std::string_view pool = classPool(letter);
    if (!anyFilterInForce()) {
        return std::string(pool);
    }
    std::string kept;
    std::copy_if(pool.begin(), pool.end(), std::back_inserter(kept),
                 [](char ch) { return !leftOut(ch); });
    if (kept.empty()) {
        return std::string(pool);
    }
    const bool unique = std::any_of(pool.begin(), pool.end(), [letter](char ch) {
        return subjectToUniqueness(ch, letter) == 1;
    });
    if (unique && distinctCharacters(kept) < positionsOf(letter)) {
        return std::string(pool);
    }
    return kept;
}
