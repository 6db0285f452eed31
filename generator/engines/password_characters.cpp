/*
 * Scans a class's pool for a character that acceptCharacter would still allow; an empty pool gives
 * false.
 */
#include "generator/engines/password_characters.h"

#include <algorithm>

[[gnu::noinline]] bool someCharacterAcceptable(const ClassRules& rules, PasswordCharacters sofar) {
    return std::any_of(rules.pool.begin(), rules.pool.end(), [&](char ch) {
        return acceptCharacter({ch, rules.underUniqueness(ch)}, sofar) == 1;
    });
}
