#pragma once
// The values the options dialog shows for a profile when it opens, as a plain record.
#include "generator/rules/password_profile.h"
#include "options/options_dialog_values.h"

// The controls as filled from the profile: the length as decimal text, the boxes checked for
// fields holding 1, 110 to 113 unchecked and disabled while uniqueAll is set, the first radio
// button of each group for 1, the second for 2, the third for anything else. The texts are
// whole (setting a text does not cut it) and no modify flag is set.
OptionsDialogValues optionsDialogValuesFromProfile(const PasswordProfile& profile);
