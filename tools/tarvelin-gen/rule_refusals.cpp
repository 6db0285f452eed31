#include "tools/tarvelin-gen/rule_refusals.h"

#include "generator/rules/default_pools.h"
#include "options/option_messages.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {
namespace ids = option_ids;

struct FieldWords {
    int16_t id;
    const char* name;       // as FIELD=VALUE names it
    const char* kind;       // what the field holds, for a character it may not hold
    char maskLetter;        // its letter in a password mask, 0 for none
    const char* uniqueFlag; // its own "unique" field, nullptr for none
};

constexpr std::array<FieldWords, 7> kFields = {{
    {ids::length, "passwordLength", "", 0, nullptr},
    {ids::validChars, "validChars", "valid characters", 0, nullptr},
    {ids::mask, "passwordMask", "mask letters", 0, nullptr},
    {ids::consonants, "consonants", "consonants", 'C', "uniqueConsonants"},
    {ids::vowels, "vowels", "vowels", 'V', "uniqueVowels"},
    {ids::digits, "digits", "digits", 'D', "uniqueDigits"},
    {ids::otherChars, "otherChars", "other characters", 'O', "uniqueOther"},
}};

const FieldWords& wordsFor(int16_t id) {
    for (const FieldWords& f : kFields) {
        if (f.id == id) {
            return f;
        }
    }
    return kFields[1];
}

std::string utf8(std::string_view cp1252) {
    return platform::cp1252ToUtf8(cp1252);
}

// FIELD=VALUE as a shell would take it back: quoted when the value holds a space or a
// character the shell reads itself.
std::string assignment(std::string_view name, std::string_view cp1252Value) {
    const std::string value = utf8(cp1252Value);
    const bool plain = value.find_first_of(" \t'\"\\$`!&|;<>()*?[]#~") == std::string::npos;
    if (plain) {
        return std::string(name) + "=" + value;
    }
    std::string quoted = "'";
    for (const char c : value) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return std::string(name) + "=" + quoted + "'";
}

// A pool's characters with its space told in words.
std::string spelled(std::string_view pool) {
    std::string out;
    for (const char c : pool) {
        if (c != ' ') {
            out += c;
        }
    }
    return utf8(out) + (pool.find(' ') != std::string_view::npos ? " and the space" : "");
}

std::string quotedChar(char c) {
    return c == ' ' ? std::string("' ' (a space)") : "'" + utf8(std::string(1, c)) + "'";
}

std::string count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The characters a field may hold, as the rules' pools give them.
std::string poolWords(int16_t id, bool separate) {
    const std::string small = separate ? "" : " (small ones too with separateCase=1)";
    switch (id) {
    case ids::validChars:
        return std::string("capital letters") + (separate ? ", small letters" : "") + ", digits, " +
               spelled(poolOther) + (separate ? "" : " (small letters too with separateCase=1)");
    case ids::mask:
        return "C (consonant), V (vowel), D (digit) and O (other character)";
    case ids::consonants:
        return utf8(poolConsonantsUpper) + small;
    case ids::vowels:
        return utf8(poolVowelsUpper) + small;
    case ids::digits:
        return utf8(poolDigits);
    default:
        return spelled(poolOther);
    }
}

std::string_view poolOf(int16_t id, bool separate) {
    switch (id) {
    case ids::validChars:
        return separate ? poolAllMixed : poolAllUpper;
    case ids::mask:
        return "CVDO";
    case ids::consonants:
        return separate ? poolConsonantsMixed : poolConsonantsUpper;
    case ids::vowels:
        return separate ? poolVowelsMixed : poolVowelsUpper;
    case ids::digits:
        return poolDigits;
    default:
        return poolOther;
    }
}

// The last of these fields given on the command line, or nullptr.
const char* lastGiven(const std::vector<std::string>& given,
                      std::initializer_list<const char*> names) {
    for (auto it = given.rbegin(); it != given.rend(); ++it) {
        for (const char* n : names) {
            if (*it == n) {
                return n;
            }
        }
    }
    return nullptr;
}

std::size_t positionsOf(std::string_view mask, char letter) {
    return static_cast<std::size_t>(std::count(mask.begin(), mask.end(), letter));
}

const char* letterWord(char letter) {
    switch (letter) {
    case 'C':
        return "consonant";
    case 'V':
        return "vowel";
    case 'D':
        return "digit";
    default:
        return "other-character";
    }
}

std::string lengthMismatch(const OptionsDialogValues& v, const std::vector<std::string>& given) {
    const std::string& mask = v.maskText;
    const std::string& length = v.lengthText;
    const std::string positions = count(mask.size(), "position", "positions");
    const char* side = lastGiven(given, {"passwordLength", "passwordMask", "createMethod"});
    if (side != nullptr && std::string_view(side) == "passwordMask") {
        return assignment("passwordMask", mask) + " has " + positions +
               ", and passwordLength=" + length + " asks for " + length +
               ": give passwordLength=" + std::to_string(mask.size()) + " too, or a mask of " +
               length + " letters";
    }
    if (side != nullptr && std::string_view(side) == "createMethod") {
        return "createMethod=3 needs passwordLength=" + std::to_string(mask.size()) +
               ": the password mask \"" + utf8(mask) + "\" has " + positions +
               ", and passwordLength is " + length;
    }
    return "passwordLength=" + length + " needs createMethod=1 or 2 (or -l " + length +
           "): the password mask \"" + utf8(mask) + "\" has " + positions;
}

// The unique rule that refused: uniqueAll, or the class's own.
std::string uniqueFlag(const OptionRefusal& r) {
    return r.rule >= 16 ? std::string(wordsFor(r.id).uniqueFlag) : std::string("uniqueAll");
}

std::string firstLine(const OptionRefusal& r, const OptionsDialogValues& v,
                      const std::vector<std::string>& given) {
    const FieldWords& field = wordsFor(r.id);
    const std::string text = getItemText(v, r.id, 150);
    const std::string self = assignment(field.name, text);
    switch (r.rule) {
    case 1:
        return self + " is not a number from 1 to 25";
    case 2:
    case 4:
    case 5:
    case 7:
    case 9:
    case 10: {
        const std::string_view pool = poolOf(r.id, v.separateChecked);
        const auto bad = std::find_if(text.begin(), text.end(), [&](char c) {
            return pool.find(c) == std::string_view::npos;
        });
        const char c = bad != text.end() ? *bad : '?';
        return self + " holds " + quotedChar(c) + ", which is none of the " + field.kind + ": " +
               field.name + " takes " + poolWords(r.id, v.separateChecked);
    }
    case 3:
    case 6:
    case 8:
        return self + " holds small letters, which need separateCase=1";
    case 11:
        return "passwordMask= is empty, and createMethod=3 draws from the mask: give a mask "
               "(such as passwordMask=CVCVCOD), or createMethod=1 or 2";
    case 12:
        return lengthMismatch(v, given);
    default:
        break;
    }
    const std::string flag = uniqueFlag(r);
    if (r.message == option_messages::tooFewForUnique) {
        return self + " has " + count(text.size(), "character", "characters") +
               (text.empty() ? " (an empty field counts as none here)" : "") +
               ", too few for passwordLength=" + v.lengthText + " under " + flag +
               "=1: give at least " + v.lengthText + ", a shorter length, or " + flag + "=0";
    }
    if (r.message == option_messages::repeatedForUnique) {
        std::array<bool, 256> seen{};
        char twice = '?';
        for (const char c : text) {
            auto& s = seen[static_cast<unsigned char>(c)];
            if (s) {
                twice = c;
                break;
            }
            s = true;
        }
        return self + " holds " + quotedChar(twice) + " twice, which " + flag +
               "=1 does not allow: give each character once, or " + flag + "=0";
    }
    const std::size_t positions = positionsOf(v.maskText, field.maskLetter);
    return self + " has " + count(text.size(), "character", "characters") +
           (text.empty() ? " (an empty field counts as none here)" : "") +
           ", and the password mask \"" + utf8(v.maskText) + "\" has " +
           count(positions, (std::string(letterWord(field.maskLetter)) + " position").c_str(),
                 (std::string(letterWord(field.maskLetter)) + " positions").c_str()) +
           ", all different under " + flag + "=1: give at least " + std::to_string(positions) +
           ", or " + flag + "=0";
}
} // namespace

std::string ruleRefusalText(const OptionRefusal& refusal, const OptionsDialogValues& values,
                            const std::vector<std::string>& given) {
    return "tarvelin-gen: " + firstLine(refusal, values, given) + "\n" + utf8(refusal.message) +
           "\n";
}
