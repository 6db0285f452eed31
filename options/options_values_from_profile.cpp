#include "options/options_values_from_profile.h"

#include <string>

namespace {
int16_t choiceOf(int16_t value, int16_t firstId) {
    if (value == 1) {
        return firstId;
    }
    return static_cast<int16_t>(value == 2 ? firstId + 1 : firstId + 2);
}
} // namespace

OptionsDialogValues optionsDialogValuesFromProfile(const PasswordProfile& p) {
    OptionsDialogValues v;
    v.lengthText = std::to_string(p.passwordLength);
    v.separateChecked = p.separateCase == 1;
    v.validCharsText = std::string(profileTextView(p.validChars));
    v.maskText = std::string(profileTextView(p.passwordMask));
    v.consonantsText = std::string(profileTextView(p.consonants));
    v.vowelsText = std::string(profileTextView(p.vowels));
    v.digitsText = std::string(profileTextView(p.digits));
    v.otherText = std::string(profileTextView(p.otherChars));
    v.uniqueAllChecked = p.uniqueAll == 1;
    if (p.uniqueAll != 0) {
        // The per-class boxes keep the template's unchecked state while disabled.
        v.uniqueClassesEnabled = false;
    } else {
        v.uniqueConsonantsChecked = p.uniqueConsonants == 1;
        v.uniqueVowelsChecked = p.uniqueVowels == 1;
        v.uniqueDigitsChecked = p.uniqueDigits == 1;
        v.uniqueOtherChecked = p.uniqueOther == 1;
    }
    v.createChoice = choiceOf(p.createMethod, 114);
    v.reseedChoice = choiceOf(p.reseedPolicy, 117);
    return v;
}
