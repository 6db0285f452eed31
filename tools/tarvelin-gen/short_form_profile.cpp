#include "tools/tarvelin-gen/short_form_profile.h"

#include "generator/rules/strong_profile.h"

#include <string>

void applyShortForms(EditedProfile& edited, const ShortForms& forms) {
    if (!forms.length) {
        return;
    }
    // The profile "Make it strong" gives, at the length asked for.
    makeProfileStrong(edited.profile, *forms.length);
    edited.lengthText = std::to_string(*forms.length);
}
