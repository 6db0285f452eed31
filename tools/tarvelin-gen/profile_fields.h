#pragma once
// Setting the fields of a password profile from FIELD=VALUE text, as tarvelin-gen takes them.
#include "generator/rules/password_profile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A profile as the options dialog would hold it: the length is the text of its length field
// (so "07" is 7 and "7a" is left for the rules to refuse).
struct EditedProfile {
    PasswordProfile profile{};
    std::string lengthText; // code page 1252, at most 2 characters
};

// The edit of a profile that the dialog shows for this profile, before any field is set.
EditedProfile editProfile(const PasswordProfile& start);

// Sets one field, named as in PasswordProfile, from a UTF-8 value. Returns the reason, in the
// tool's own words, when the name is unknown or the value is not one the field can hold.
std::optional<std::string> setProfileField(EditedProfile& edited, std::string_view name,
                                           std::string_view utf8Value);

// Checks the edit with the options dialog's rules; on a pass, the profile takes the length.
// Returns the refusal of the first failing rule as the tool tells it (UTF-8, whole lines: the
// tool's words, then the rule's message). `given` names the fields set, in order.
std::optional<std::string> acceptEdit(EditedProfile& edited,
                                      const std::vector<std::string>& given = {});
