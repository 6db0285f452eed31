#pragma once
// Names compared without regard to case in code page 1252, as a check independent of the INI
// reader's own comparison.
#include <string_view>

namespace testing_support {
// ASCII letters and the accented capitals of the code page match their small letters.
bool sameIgnoringCase(std::string_view a, std::string_view b);
} // namespace testing_support
