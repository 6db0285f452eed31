#include "tools/tarvelin-gen/profile_fields.h"

#include "options/option_rules.h"
#include "options/options_values_from_profile.h"
#include "platform/text.h"
#include "tools/tarvelin-gen/rule_refusals.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <vector>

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

// "FIELD=VALUE is refused: ", the start of every refusal of a value; a value that is not UTF-8
// is not written back.
std::string refusedValue(std::string_view name, std::string_view utf8) {
    return std::string(name) + (platform::isValidUtf8(utf8) ? "=" + std::string(utf8) : "") +
           " is refused: ";
}

// The first character of a UTF-8 text that code page 1252 lacks.
std::string missingCharacter(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string_view one = utf8.substr(i, size);
        if (!platform::utf8ToCp1252(one)) {
            return std::string(one);
        }
        i += size;
    }
    return std::string();
}

std::optional<std::string> toCp1252(std::string_view name, std::string_view utf8, std::size_t limit,
                                    std::string& out) {
    if (!platform::isValidUtf8(utf8)) {
        return refusedValue(name, utf8) + "the value of " + std::string(name) +
               " is not valid UTF-8";
    }
    std::optional<std::string> bytes = platform::utf8ToCp1252(utf8);
    if (!bytes) {
        return refusedValue(name, utf8) + quoted(missingCharacter(utf8)) +
               " is a character that code page 1252 lacks, and the fields hold only its "
               "characters";
    }
    if (bytes->size() > limit) {
        return refusedValue(name, utf8) + std::string(name) + " takes at most " +
               std::to_string(limit) + " characters, not " + std::to_string(bytes->size());
    }
    out = std::move(*bytes);
    return std::nullopt;
}

// Every field's name, in the order --help gives them.
std::vector<std::string_view> fieldNames() {
    std::vector<std::string_view> names = {"passwordLength"};
    for (const NumberField& f : kNumberFields) {
        names.push_back(f.name);
    }
    for (const TextField& f : textFields()) {
        names.push_back(f.name);
    }
    return names;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string unknownField(std::string_view name, std::string_view utf8Value) {
    const std::string start =
        "unknown field " + quoted(name) + " in " + std::string(name) + "=" +
        (platform::isValidUtf8(utf8Value) ? std::string(utf8Value) : std::string("...")) + ": ";
    const std::vector<std::string_view> names = fieldNames();
    for (const std::string_view known : names) {
        if (sameIgnoringCase(known, name)) {
            return start + "did you mean " + std::string(known) + "?";
        }
    }
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + std::string(names[i]);
    }
    return start + "the fields are " + list;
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
            std::string range = "0 or 1";
            if (name == "createMethod") {
                range = "1 to 3 (1 random lengths, 2 a fixed length, 3 the password mask)";
            } else if (name == "reseedPolicy") {
                range = "1 to 3 (1 a reset before each batch, 2 before each password, 3 "
                        "optional)";
            }
            return refusedValue(name, utf8Value) + std::string(name) + " takes " + range;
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
    return unknownField(name, utf8Value);
}

std::optional<std::string> acceptEdit(EditedProfile& edited,
                                      const std::vector<std::string>& given) {
    OptionsDialogValues values = optionsDialogValuesFromProfile(edited.profile);
    values.lengthText = edited.lengthText;
    if (const std::optional<OptionRefusal> refused = findOptionRefusal(values)) {
        return ruleRefusalText(*refused, values, given);
    }
    // The rules have made the text one or two digits from 1 to 25.
    edited.profile.passwordLength = static_cast<int16_t>(std::stoi(edited.lengthText));
    return std::nullopt;
}
