#include "options/option_rules.h"

#include "generator/rules/default_pools.h"
#include "options/option_messages.h"

#include <array>
#include <cstdint>

namespace {
namespace msg = option_messages;
namespace ids = option_ids;

// The input limits of the edit controls.
constexpr int16_t kLengthLimit = 2;
constexpr int16_t kValidLimit = 150;
constexpr int16_t kMaskLimit = 25;
constexpr int16_t kConsonantsLimit = 50;
constexpr int16_t kVowelsLimit = 25;
constexpr int16_t kDigitsLimit = 10;
constexpr int16_t kOtherLimit = 25;

bool maskChosen(const OptionsDialogValues& v) {
    return v.createChoice == ids::useMask;
}

// The length text as a number; only used once rule 1 has passed, so it is 1 to 25 then.
int32_t lengthValue(const OptionsDialogValues& v) {
    int32_t value = 0;
    for (const char c : getItemText(v, ids::length, kLengthLimit)) {
        if (c < '0' || c > '9') {
            return 0;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// One field's character rules: the invalid-character message, then (for the fields whose pools
// have small letters) the small-letter message.
struct FieldRule {
    int16_t rule; // its invalid-character rule; the small-letter rule is the next
    int16_t id;
    int16_t limit;
    std::string_view upperPool;
    std::string_view mixedPool;
    std::string_view invalidMessage;
    bool smallLetterRule;
};

std::optional<OptionRefusal> checkFieldChars(const OptionsDialogValues& v, const FieldRule& rule) {
    const std::string text = getItemText(v, rule.id, rule.limit);
    if (text.empty()) {
        return std::nullopt;
    }
    if (!rule.smallLetterRule) {
        if (allCharsIn(text, rule.upperPool) == 0) {
            return OptionRefusal{rule.rule, rule.id, rule.invalidMessage};
        }
        return std::nullopt;
    }
    const int16_t verdict = classifyChars(text, rule.upperPool, rule.mixedPool, v.separateChecked);
    if (verdict == 0) {
        return OptionRefusal{rule.rule, rule.id, rule.invalidMessage};
    }
    if (verdict == 2) {
        return OptionRefusal{static_cast<int16_t>(rule.rule + 1), rule.id,
                             msg::smallLetterWithoutSeparate};
    }
    return std::nullopt;
}

struct ClassField {
    int16_t rule; // its own rule, 16 to 19
    int16_t id;
    int16_t limit;
    bool checked; // its "Unique ... in one password" box
};

} // namespace

std::string getItemText(const OptionsDialogValues& v, int16_t id, int16_t n) {
    const std::string* text = nullptr;
    switch (id) {
    case ids::length:
        text = &v.lengthText;
        break;
    case ids::validChars:
        text = &v.validCharsText;
        break;
    case ids::mask:
        text = &v.maskText;
        break;
    case ids::consonants:
        text = &v.consonantsText;
        break;
    case ids::vowels:
        text = &v.vowelsText;
        break;
    case ids::digits:
        text = &v.digitsText;
        break;
    case ids::otherChars:
        text = &v.otherText;
        break;
    default:
        return std::string();
    }
    if (n <= 0) {
        return std::string();
    }
    return text->substr(0, static_cast<std::size_t>(n));
}

int16_t checkNumberField(const OptionsDialogValues& v, int16_t id, int32_t low, int32_t high,
                         bool required, int16_t n) {
    const std::string text = getItemText(v, id, n);
    if (required && text.empty()) {
        return 0;
    }
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        // A long text cannot wrap into range: past 32 bits it stays out of range.
        if (value <= INT32_MAX) {
            value = value * 10 + (c - '0');
        }
    }
    return (value < low || value > high) ? 0 : 1;
}

int16_t allCharsIn(std::string_view text, std::string_view set) {
    for (const char c : text) {
        if (set.find(c) == std::string_view::npos) {
            return 0;
        }
    }
    return 1;
}

int16_t classifyChars(std::string_view text, std::string_view upperPool, std::string_view mixedPool,
                      bool separate) {
    if (separate) {
        return allCharsIn(text, mixedPool);
    }
    if (allCharsIn(text, upperPool) == 1) {
        return 1;
    }
    return allCharsIn(text, mixedPool) == 1 ? 2 : 0;
}

int16_t hasRepeatedChar(std::string_view text) {
    std::array<bool, 256> seen{};
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (seen[b]) {
            return 1;
        }
        seen[b] = true;
    }
    return 0;
}

int16_t checkUniqueCapacity(const OptionsDialogValues& v, int16_t id, int16_t n,
                            std::string_view* message) {
    const int32_t length = lengthValue(v);
    const std::string text = getItemText(v, id, n);
    std::string_view found;
    if (static_cast<int32_t>(text.size()) < length && !maskChosen(v)) {
        found = msg::tooFewForUnique;
    } else if (hasRepeatedChar(text) == 1) {
        found = msg::repeatedForUnique;
    } else {
        return 0;
    }
    if (message != nullptr) {
        *message = found;
    }
    return 1;
}

int16_t checkMaskCapacity(const OptionsDialogValues& v, int16_t id, int16_t n,
                          std::string_view* message) {
    const auto count = static_cast<int32_t>(getItemText(v, id, n).size());
    char letter = 'O';
    if (id == ids::consonants) {
        letter = 'C';
    } else if (id == ids::vowels) {
        letter = 'V';
    } else if (id == ids::digits) {
        letter = 'D';
    }
    int32_t positions = 0;
    for (const char c : getItemText(v, ids::mask, kMaskLimit)) {
        positions += c == letter ? 1 : 0;
    }
    if (count >= positions) {
        return 0;
    }
    if (message != nullptr) {
        *message = msg::tooFewForMask;
    }
    return 1;
}

std::optional<std::string_view> validateOptions(const OptionsDialogValues& v) {
    if (const std::optional<OptionRefusal> refused = findOptionRefusal(v)) {
        return refused->message;
    }
    return std::nullopt;
}

std::optional<OptionRefusal> findOptionRefusal(const OptionsDialogValues& v) {
    // Rule 1.
    if (checkNumberField(v, ids::length, 1, 25, true, kLengthLimit) == 0) {
        return OptionRefusal{1, ids::length, msg::lengthRange};
    }
    // Rules 2 to 10: every custom string holds only characters of its class's default pools.
    const std::array<FieldRule, 6> fieldRules = {{
        {2, ids::validChars, kValidLimit, poolAllUpper, poolAllMixed, msg::invalidValidChars, true},
        {4, ids::mask, kMaskLimit, "CVDO", "CVDO", msg::invalidMask, false},
        {5, ids::consonants, kConsonantsLimit, poolConsonantsUpper, poolConsonantsMixed,
         msg::invalidConsonants, true},
        {7, ids::vowels, kVowelsLimit, poolVowelsUpper, poolVowelsMixed, msg::invalidVowels, true},
        {9, ids::digits, kDigitsLimit, poolDigits, poolDigits, msg::invalidDigits, false},
        {10, ids::otherChars, kOtherLimit, poolOther, poolOther, msg::invalidOther, false},
    }};
    for (const FieldRule& rule : fieldRules) {
        if (auto refused = checkFieldChars(v, rule)) {
            return refused;
        }
    }
    const bool mask = maskChosen(v);
    // Rules 11 and 12.
    if (mask) {
        const std::string maskText = getItemText(v, ids::mask, kMaskLimit);
        if (maskText.empty()) {
            return OptionRefusal{11, ids::mask, msg::emptyMask};
        }
        if (static_cast<int32_t>(maskText.size()) != lengthValue(v)) {
            return OptionRefusal{12, ids::mask, msg::maskLengthMismatch};
        }
    }
    const std::array<ClassField, 4> classes = {{
        {16, ids::consonants, kConsonantsLimit, v.uniqueConsonantsChecked},
        {17, ids::vowels, kVowelsLimit, v.uniqueVowelsChecked},
        {18, ids::digits, kDigitsLimit, v.uniqueDigitsChecked},
        {19, ids::otherChars, kOtherLimit, v.uniqueOtherChecked},
    }};
    std::string_view message;
    if (v.uniqueAllChecked) {
        // Rule 13.
        if (checkUniqueCapacity(v, ids::validChars, kValidLimit, &message) == 1) {
            return OptionRefusal{13, ids::validChars, message};
        }
        if (mask) {
            // Rule 14, then rule 15, each over the four classes in order.
            for (const ClassField& c : classes) {
                if (checkUniqueCapacity(v, c.id, c.limit, &message) == 1) {
                    return OptionRefusal{14, c.id, message};
                }
            }
            for (const ClassField& c : classes) {
                if (checkMaskCapacity(v, c.id, c.limit, &message) == 1) {
                    return OptionRefusal{15, c.id, message};
                }
            }
        }
    }
    // Rules 16 to 19.
    if (mask) {
        for (const ClassField& c : classes) {
            if (!c.checked) {
                continue;
            }
            if (checkUniqueCapacity(v, c.id, c.limit, &message) == 1 ||
                checkMaskCapacity(v, c.id, c.limit, &message) == 1) {
                return OptionRefusal{c.rule, c.id, message};
            }
        }
    }
    return std::nullopt;
}
