/*
 * Decides which characters may not repeat, from the profile's uniqueness flags and the default
 * pools, whatever a class's own string holds.
 */
#include "generator/rules/password_rules.h"

#include "generator/rules/default_pools.h"

namespace {
bool flagSet(int16_t flag) {
    return flag == 1;
}
} // namespace

int16_t containsChar(std::string_view text, char ch) {
    return text.find(ch) != std::string_view::npos ? 1 : 0;
}

int16_t subjectToUniqueness(char ch, char classLetter) {
    const PasswordProfile& p = passwordProfile;
    const bool all = flagSet(p.uniqueAll);
    switch (classLetter) {
    case 'C':
        // The mixed pool is the reference whatever separateCase says, so "b" falls under the rule
        // too, while a "7" put among the own consonants does not and may repeat.
        return (all || flagSet(p.uniqueConsonants)) ? containsChar(poolConsonantsMixed, ch) : 0;
    case 'V':
        return (all || flagSet(p.uniqueVowels)) ? containsChar(poolVowelsMixed, ch) : 0;
    case 'D':
        return (all || flagSet(p.uniqueDigits)) ? containsChar(poolDigits, ch) : 0;
    case 'O':
        return (all || flagSet(p.uniqueOther)) ? containsChar(poolOther, ch) : 0;
    case 'Y':
        // The flags of the single classes have no say here; only uniqueAll does.
        return all ? containsChar(poolAllMixed, ch) : 0;
    default:
        return 0;
    }
}

bool anyUniquenessRule(const PasswordProfile& p) {
    return flagSet(p.uniqueAll) || flagSet(p.uniqueConsonants) || flagSet(p.uniqueVowels) ||
           flagSet(p.uniqueDigits) || flagSet(p.uniqueOther);
}
