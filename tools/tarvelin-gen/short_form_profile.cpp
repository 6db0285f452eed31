#include "tools/tarvelin-gen/short_form_profile.h"

#include "generator/rules/default_pools.h"

#include <algorithm>
#include <string>

namespace {
// The characters that many sites refuse, or that a password loses at its ends.
std::string strongCharacters() {
    std::string kept;
    std::copy_if(poolAllMixed.begin(), poolAllMixed.end(), std::back_inserter(kept),
                 [](char ch) { return ch != ' ' && ch != '\xA3'; });
    return kept;
}
} // namespace

void applyShortForms(EditedProfile& edited, const ShortForms& forms) {
    if (!forms.length) {
        return;
    }
    PasswordProfile& p = edited.profile;
    p.createMethod = 2;
    p.separateCase = 1;
    p.uniqueAll = 0;
    setProfileText(p.validChars, strongCharacters());
    p.passwordLength = *forms.length;
    edited.lengthText = std::to_string(*forms.length);
}
