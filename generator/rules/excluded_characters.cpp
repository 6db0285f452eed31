/*
 * Keeps one set of bytes to leave out, filters pools through it, and judges whether the current
 * profile can still be drawn from what remains. excludeCharacters replaces the set,
 * withoutExcluded applies it, and exclusionRefusal compares, class by class, the different
 * characters kept with the positions to fill. The refusal reads the profile and the set as they
 * stand at the call, so both must be in place first.
 */
#include "generator/rules/excluded_characters.h"

#include "generator/rules/password_profile.h"
#include "generator/rules/password_rules.h"
#include "generator/rules/pool_filters.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
// Indexed by the byte as unsigned char: where char is signed, 0xA3 would otherwise be a negative
// index.
std::array<bool, 256> excluded{};

// The drawing letters the current profile's passwords use, each once.
std::vector<char> lettersInUse() {
    const PasswordProfile& p = passwordProfile;
    if (p.createMethod != 3) {
        return {'Y'};
    }
    std::vector<char> letters;
    for (const char m : profileTextView(p.passwordMask).substr(0, kMaxPasswordLength)) {
        const char letter = drawingLetter(m);
        if (std::find(letters.begin(), letters.end(), letter) == letters.end()) {
            letters.push_back(letter);
        }
    }
    return letters;
}

std::string className(char letter) {
    switch (letter) {
    case 'C':
        return "consonants";
    case 'V':
        return "vowels";
    case 'D':
        return "digits";
    case 'O':
        return "other characters";
    default:
        return "valid characters";
    }
}
} // namespace

void excludeCharacters(std::string_view characters) {
    std::array<bool, 256> wanted{};
    for (const char ch : characters) {
        wanted[static_cast<unsigned char>(ch)] = true;
    }
    // Asking for the same set again leaves the generation alone, so draws already prepared stay
    // valid.
    if (wanted != excluded) {
        excluded = wanted;
        poolFiltersChanged();
    }
}

std::string withoutExcluded(std::string_view pool) {
    std::string kept;
    std::copy_if(pool.begin(), pool.end(), std::back_inserter(kept),
                 [](char ch) { return !excluded[static_cast<unsigned char>(ch)]; });
    return kept;
}

std::size_t classPositions(char letter) {
    const PasswordProfile& p = passwordProfile;
    if (p.createMethod == 1 || p.createMethod == 2) {
        // The length field can hold any int16_t: -3 counts as 0 positions and 40 as 25.
        const int32_t length = std::clamp<int32_t>(p.passwordLength, 0, kMaxPasswordLength);
        return letter == 'Y' ? static_cast<std::size_t>(length) : 0;
    }
    const std::string_view mask = profileTextView(p.passwordMask).substr(0, kMaxPasswordLength);
    // The mask "CVCVCOD" gives 3 for "C", 2 for "V" and 1 each for "O" and "D".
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

std::optional<std::string> exclusionRefusal() {
    for (const char letter : lettersInUse()) {
        const std::string_view pool = classPool(letter);
        const std::string kept = withoutExcluded(pool);
        // Tested apart from the count below, which a class without a uniqueness rule skips.
        if (kept.empty()) {
            return "--exclude leaves the " + className(letter) + " without a character";
        }
        // One character of the unfiltered pool under the rule is enough to hold the whole class to
        // the count. With the default profile, excluding "AEIOU" leaves the vowels only "Y": 1
        // character for 2 positions, so it is refused.
        const bool unique = std::any_of(pool.begin(), pool.end(), [letter](char ch) {
            return subjectToUniqueness(ch, letter) == 1;
        });
        const std::size_t positions = classPositions(letter);
        if (unique && distinctCharacters(kept) < positions) {
            const std::size_t left = distinctCharacters(kept);
            return "--exclude leaves the " + className(letter) + " " + std::to_string(left) +
                   (left == 1 ? " character" : " characters") + ", too few for their " +
                   std::to_string(positions) + " unique positions";
        }
    }
    return std::nullopt;
}
