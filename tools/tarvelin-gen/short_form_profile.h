#pragma once
// What the short forms do to the profile that the command line starts from, before its
// FIELD=VALUE assignments.
#include "tools/tarvelin-gen/gen_short_forms.h"
#include "tools/tarvelin-gen/profile_fields.h"

// -l N: the profile that "Make it strong" gives (makeProfileStrong), at the length N: fixed
// length N, capitals and small letters told apart, characters free to repeat, and the valid
// characters the 82 of the whole mixed pool without the space and the pound sign. The other
// fields stay.
void applyShortForms(EditedProfile& edited, const ShortForms& forms);
