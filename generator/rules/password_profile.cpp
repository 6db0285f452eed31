/*
 * Owns the current profile, fills it with the built-in values, and picks the pool for a class
 * letter. classPool returns a view, not a copy: one taken from an own string points into the
 * profile's buffer and must not be kept across a change to that field.
 */
#include "generator/rules/password_profile.h"

#include "generator/rules/default_pools.h"

PasswordProfile passwordProfile{};

void resetToDefaultProfile() {
    PasswordProfile& p = passwordProfile;
    p.passwordLength = 7;
    p.separateCase = 0;
    p.uniqueAll = 0;
    p.uniqueConsonants = 1;
    p.uniqueVowels = 1;
    p.uniqueDigits = 0;
    p.uniqueOther = 0;
    p.createMethod = 3;
    p.reseedPolicy = 1;
    setProfileText(p.validChars, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890");
    setProfileText(p.passwordMask, "CVCVCOD");
    setProfileText(p.consonants, "BCDFGHJKLMNPQRSTVWXZ");
    setProfileText(p.vowels, "AEIOUY");
    setProfileText(p.digits, "0123456789");
    // Its 22 characters fit the field's 25; setProfileText would cut a longer pool without notice.
    setProfileText(p.otherChars, poolOther);
    // The default pools are constants, so there is nothing more to write.
}

std::string_view classPool(char classLetter) {
    const PasswordProfile& p = passwordProfile;
    const bool mixed = p.separateCase != 0;
    std::string_view own;
    std::string_view fallback;
    switch (classLetter) {
    case 'C':
        own = profileTextView(p.consonants);
        fallback = mixed ? poolConsonantsMixed : poolConsonantsUpper;
        break;
    case 'V':
        own = profileTextView(p.vowels);
        fallback = mixed ? poolVowelsMixed : poolVowelsUpper;
        break;
    case 'D':
        own = profileTextView(p.digits);
        fallback = poolDigits;
        break;
    case 'O':
        own = profileTextView(p.otherChars);
        fallback = poolOther;
        break;
    default:
        own = profileTextView(p.validChars);
        fallback = mixed ? poolAllMixed : poolAllUpper;
        break;
    }
    // separateCase counts only for an empty own string: after resetToDefaultProfile the own
    // strings are filled, so setting it to 1 alone adds no small letters.
    return own.empty() ? fallback : own;
}
