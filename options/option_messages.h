#pragma once
// The refusal texts of the option rules, exactly as the options dialog shows them.
#include <string_view>

namespace option_messages {
inline constexpr std::string_view lengthRange = "Passwordlength between 1 and 25.";
inline constexpr std::string_view invalidValidChars = "Invalid char. in string for VALID CHAR.";
inline constexpr std::string_view smallLetterWithoutSeparate =
    "Small letter is found in the string VALID CHAR. without SEPERATE BETWEEN CAP. AND SMALL "
    "LETTERS checked.";
inline constexpr std::string_view invalidMask = "Invalid char. in the string PASSWORD MASK.";
inline constexpr std::string_view invalidConsonants = "Invalid char. in the string for CONSONANTS.";
inline constexpr std::string_view invalidVowels = "Invalid char. in the string for VOWELS.";
inline constexpr std::string_view invalidDigits = "Invalid char. in the string DIGITS.";
inline constexpr std::string_view invalidOther = "Invalid char. in the string OTHER CHAR.";
inline constexpr std::string_view emptyMask =
    "PASSWORD MASK cannot be wmpty when 'Way to create password is' USE PASSWORD MASK.";
inline constexpr std::string_view maskLengthMismatch =
    "When using PASSWORD MASK the length of the password must be the same as the no. of char. "
    "in the password mask.";
inline constexpr std::string_view tooFewForUnique =
    "No. of. 'Valid char....' too few compared to passwordlength and 'unique...'.";
inline constexpr std::string_view repeatedForUnique =
    "When 'unique char....' is used, then invalid with two equal char. in 'Valid char...'.";
inline constexpr std::string_view tooFewForMask =
    "When using Password Mask then the no. of 'Valid char....' must be more than the Password "
    "mask-components, when using 'uique....'.";
} // namespace option_messages
