#pragma once
// The current password profile: every option from which passwords are drawn.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

// A fixed text buffer of N characters and a terminating zero byte.
template <std::size_t N> using ProfileText = std::array<char, N + 1>;

// The text of a field up to its zero; a buffer that a file left without one ends at its limit.
template <std::size_t Size> std::string_view profileTextView(const std::array<char, Size>& field) {
    return std::string_view(field.data(), strnlen(field.data(), Size - 1));
}

// Sets a field to the text, cut to the field's limit, with zero bytes after it.
template <std::size_t Size>
void setProfileText(std::array<char, Size>& field, std::string_view text) {
    field.fill('\0');
    std::copy_n(text.begin(), std::min(text.size(), Size - 1), field.begin());
}

struct PasswordProfile {
    int16_t passwordLength;
    int16_t separateCase;
    int16_t uniqueAll;
    int16_t uniqueConsonants;
    int16_t uniqueVowels;
    int16_t uniqueDigits;
    int16_t uniqueOther;
    int16_t createMethod;
    int16_t reseedPolicy;
    ProfileText<150> validChars;
    ProfileText<25> passwordMask;
    ProfileText<50> consonants;
    ProfileText<25> vowels;
    ProfileText<10> digits;
    ProfileText<25> otherChars;
};

// The one current profile; zero and empty until resetToDefaultProfile runs.
extern PasswordProfile passwordProfile;

// Gives the current profile its built-in default values and writes the default pools.
void resetToDefaultProfile();

// The string a class draws from: the own string when not empty, else the default pool that
// separateCase selects. Letters "C", "V", "D", "O"; any other letter is the whole password.
std::string_view classPool(char classLetter);
