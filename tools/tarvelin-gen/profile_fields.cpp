#include "tools/tarvelin-gen/profile_fields.h"

#include "options/option_rules.h"
#include "options/options_values_from_profile.h"
#include "platform/text.h"

#include <array>
#include <functional>

namespace {
struct NumberField {
    std::string_view name;
    int16_t PasswordProfile::*field;
    int16_t low;
    int16_t high;
};

constexpr std::array<NumberField, 8> kNumberFields = {{
    {"separateCase", &PasswordProfile::separateCase, 0, 1},
    {"uniqueAll", &PasswordProfile::uniqueAll, 0, 1},
    {"uniqueConsonants", &PasswordProfile::uniqueConsonants, 0, 1},
    {"uniqueVowels", &PasswordProfile::uniqueVowels, 0, 1},
    {"uniqueDigits", &PasswordProfile::uniqueDigits, 0, 1},
    {"uniqueOther", &PasswordProfile::uniqueOther, 0, 1},
    {"createMethod", &PasswordProfile::createMethod, 1, 3},
    {"reseedPolicy", &PasswordProfile::reseedPolicy, 1, 3},
}};

// The text fields with their limits, as setters so that each keeps its own buffer type.
struct TextField {
    std::string_view name;
    std::size_t limit;
    std::function<void(PasswordProfile&, std::string_view)> set;
};

template <auto Member> auto setter() {
    return [](PasswordProfile& p, std::string_view text) { setProfileText(p.*Member, text); };
}

const std::array<TextField, 6>& textFields() {
    static const std::array<TextField, 6> fields = {{
        {"validChars", 150, setter<&PasswordProfile::validChars>()},
        {"passwordMask", 25, setter<&PasswordProfile::passwordMask>()},
        {"consonants", 50, setter<&PasswordProfile::consonants>()},
        {"vowels", 25, setter<&PasswordProfile::vowels>()},
        {"digits", 10, setter<&PasswordProfile::digits>()},
        {"otherChars", 25, setter<&PasswordProfile::otherChars>()},
    }};
    return fields;
}

constexpr std::size_t kLengthLimit = 2;

std::string quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

std::optional<std::string> toCp1252(std::string_view name, std::string_view utf8, std::size_t limit,
                                    std::string& out) {
    if (!platform::isValidUtf8(utf8)) {
        return std::string(name) + ": the value is not valid UTF-8";
    }
    std::optional<std::string> bytes = platform::utf8ToCp1252(utf8);
    if (!bytes) {
        return std::string(name) + ": " + quoted(utf8) +
               " holds a character that code page 1252 lacks";
    }
    if (bytes->size() > limit) {
        return std::string(name) + " takes at most " + std::to_string(limit) + " characters, not " +
               std::to_string(bytes->size());
    }
    out = std::move(*bytes);
    return std::nullopt;
}
} // namespace

EditedProfile editProfile(const PasswordProfile& start) {
    EditedProfile edited;
    edited.profile = start;
    edited.lengthText = std::to_string(start.passwordLength);
    return edited;
}

std::optional<std::string> setProfileField(EditedProfile& edited, std::string_view name,
                                           std::string_view utf8Value) {
    if (name == "passwordLength") {
        return toCp1252(name, utf8Value, kLengthLimit, edited.lengthText);
    }
    for (const NumberField& f : kNumberFields) {
        if (name != f.name) {
            continue;
        }
        if (utf8Value.size() != 1 || utf8Value[0] < '0' + f.low || utf8Value[0] > '0' + f.high) {
            const std::string range =
                f.high == 1 ? "0 or 1" : std::to_string(f.low) + " to " + std::to_string(f.high);
            return std::string(name) + " takes " + range + ", not " + quoted(utf8Value);
        }
        edited.profile.*f.field = static_cast<int16_t>(utf8Value[0] - '0');
        return std::nullopt;
    }
    for (const TextField& f : textFields()) {
        if (name != f.name) {
            continue;
        }
        std::string bytes;
        if (auto refused = toCp1252(name, utf8Value, f.limit, bytes)) {
            return refused;
        }
        f.set(edited.profile, bytes);
        return std::nullopt;
    }
    return "unknown field " + quoted(name) + " (see --help)";
}

std::optional<std::string_view> acceptEdit(EditedProfile& edited) {
    OptionsDialogValues values = optionsDialogValuesFromProfile(edited.profile);
    values.lengthText = edited.lengthText;
    if (auto refused = validateOptions(values)) {
        return refused;
    }
    // The rules have made the text one or two digits from 1 to 25.
    edited.profile.passwordLength = static_cast<int16_t>(std::stoi(edited.lengthText));
    return std::nullopt;
}
