// The byte layout of a profile file and the decimal text rules of the store.
#include "profiles/profile_format.h"

#include "options/option_rules.h"
#include "options/options_values_from_profile.h"

#include <algorithm>
#include <cstring>

namespace {
// The six texts of records 2 to 7, in file order, each its whole field with the zero.
template <typename Profile, typename Char> std::array<std::span<Char>, 6> profileTexts(Profile& p) {
    return {std::span<Char>(p.validChars), std::span<Char>(p.passwordMask),
            std::span<Char>(p.consonants), std::span<Char>(p.vowels),
            std::span<Char>(p.digits),     std::span<Char>(p.otherChars)};
}

// The nine settings in file order, after the two-digit length.
std::array<int16_t PasswordProfile::*, 8> flagFields() {
    return {&PasswordProfile::separateCase,     &PasswordProfile::uniqueAll,
            &PasswordProfile::uniqueConsonants, &PasswordProfile::uniqueVowels,
            &PasswordProfile::uniqueDigits,     &PasswordProfile::uniqueOther,
            &PasswordProfile::createMethod,     &PasswordProfile::reseedPolicy};
}

// Copies a record's text into a field; false when the record has no zero or the text does
// not fit.
bool takeText(std::span<const char> record, std::span<char> field) {
    const auto end = std::find(record.begin(), record.end(), '\0');
    if (end == record.end() || static_cast<std::size_t>(end - record.begin()) > field.size() - 1) {
        return false;
    }
    std::fill(field.begin(), field.end(), '\0');
    std::copy(record.begin(), end, field.begin());
    return true;
}

void putText(std::span<const char> field, std::span<char> record) {
    const std::size_t length = std::min(strnlen(field.data(), field.size()), record.size() - 1);
    std::copy_n(field.data(), length, record.begin());
}
} // namespace

bool isProfileFileName(std::string_view name) {
    if (name.size() != 12 || name.substr(0, 2) != "PW" || name.substr(8) != ".QRL") {
        return false;
    }
    return std::all_of(name.begin() + 2, name.begin() + 8,
                       [](char c) { return c >= '0' && c <= '9'; });
}

int32_t profileFileNumber(std::string_view name) {
    const auto is = [&](std::size_t at, std::string_view letters) {
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const char c = name[at + i];
            if (c != letters[i] && c != letters[i] - 'A' + 'a') {
                return false;
            }
        }
        return true;
    };
    if (name.size() != 12 || !is(0, "PW") || name[8] != '.' || !is(9, "QRL")) {
        return -1;
    }
    int32_t number = 0;
    for (std::size_t i = 2; i < 8; ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return -1;
        }
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

void appendZeroPadded(std::string& text, int16_t value, int16_t width) {
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) {
        text.append(static_cast<std::size_t>(width) - digits.size(), '0');
    }
    text += digits;
}

std::string extractField(std::span<const char> record, int16_t start, int16_t count,
                         int16_t capacity) {
    std::string out;
    if (start < 0 || capacity < 1) {
        return out;
    }
    const int limit = std::min<int>(count, capacity - 1);
    for (int i = 0; i < limit && static_cast<std::size_t>(start + i) < record.size(); ++i) {
        const char c = record[static_cast<std::size_t>(start + i)];
        if (c == '\0') {
            break; // a copied zero ends the text
        }
        out += c;
    }
    return out;
}

int32_t decimalValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Saturate rather than overflow on a long run of digits.
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{1} << 31);
    }
    if (negative) {
        value = -value;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

ProfileFileBytes encodeProfileFile(const PasswordProfile& profile) {
    ProfileFileBytes bytes{};
    std::string settings;
    appendZeroPadded(settings, profile.passwordLength, 2);
    for (auto field : flagFields()) {
        appendZeroPadded(settings, profile.*field, 1);
    }
    std::copy_n(settings.data(), std::min<std::size_t>(settings.size(), profileRecordSize - 1),
                bytes.begin());
    std::size_t offset = profileRecordSize;
    for (auto field : profileTexts<const PasswordProfile, const char>(profile)) {
        putText(field, std::span<char>(bytes).subspan(offset, profileRecordSize));
        offset += profileRecordSize;
    }
    return bytes;
}

bool decodeProfileFile(std::span<const char> bytes, PasswordProfile& profile) {
    if (bytes.size() < profileFileSize) {
        return false;
    }
    const auto settings = bytes.subspan(0, profileRecordSize);
    if (std::find(settings.begin(), settings.end(), '\0') == settings.end()) {
        return false;
    }
    PasswordProfile read = profile;
    read.passwordLength = static_cast<int16_t>(decimalValue(extractField(settings, 0, 2, 3)));
    int16_t place = 2;
    for (auto field : flagFields()) {
        read.*field = static_cast<int16_t>(decimalValue(extractField(settings, place, 1, 2)));
        ++place;
    }
    std::size_t offset = profileRecordSize;
    bool whole = true;
    for (auto field : profileTexts<PasswordProfile, char>(read)) {
        whole = whole && takeText(bytes.subspan(offset, profileRecordSize), field);
        offset += profileRecordSize;
    }
    // createMethod chooses how passwords are made; there is none outside 1 to 3. Everything
    // else must pass the rules the options dialog applies, which generation relies on.
    if (!whole || read.createMethod < 1 || read.createMethod > 3 ||
        validateOptions(optionsDialogValuesFromProfile(read)).has_value()) {
        return false;
    }
    profile = read;
    return true;
}
