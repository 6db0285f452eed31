/*
 * Sorts characters by byte range into four kinds, one bit each, so a text's kinds are the OR of
 * its characters' bits. The kinds required come from the pool of class 'Y' under the current
 * profile, so they change with passwordProfile.
 */
#include "generator/rules/character_kinds.h"

#include "generator/rules/drawing_pool.h"
#include "generator/rules/password_profile.h"

#include <bit>

namespace {
constexpr CharacterKinds kCapital = 1;
constexpr CharacterKinds kSmall = 2;
constexpr CharacterKinds kDigit = 4;
constexpr CharacterKinds kOther = 8;
} // namespace

CharacterKinds kindOf(char ch) {
    if (ch >= 'A' && ch <= 'Z') {
        return kCapital;
    }
    if (ch >= 'a' && ch <= 'z') {
        return kSmall;
    }
    if (ch >= '0' && ch <= '9') {
        return kDigit;
    }
    // Bytes above 127, accented letters among them, end here whether char is signed or not.
    return kOther;
}

CharacterKinds kindsOf(std::string_view text) {
    CharacterKinds kinds = 0;
    for (const char ch : text) {
        kinds |= kindOf(ch);
    }
    return kinds;
}

int kindCount(CharacterKinds kinds) {
    return std::popcount(kinds);
}

bool holdsEveryKind(std::string_view password, CharacterKinds kinds) {
    // Further kinds do no harm: for kinds 5, "a7" gives 6 & 5 = 4 and fails, "A7b" gives 7 & 5 = 5
    // and passes.
    return (kindsOf(password) & kinds) == kinds;
}

CharacterKinds requiredKinds() {
    return kindsOf(drawingPool('Y'));
}

std::optional<std::string> everyKindRefusal() {
    if (passwordProfile.createMethod != 2) {
        return "--every-kind needs passwords of a fixed length (createMethod=2)";
    }
    const int kinds = kindCount(requiredKinds());
    // A pool of capitals, small letters and digits gives 7, three bits, so length 2 is refused and
    // 3 passes.
    if (passwordProfile.passwordLength < kinds) {
        return "--every-kind needs a length of at least " + std::to_string(kinds) +
               ", one character for each kind its characters hold, not " +
               std::to_string(passwordProfile.passwordLength);
    }
    return std::nullopt;
}
