#pragma once
// The words of passphrases: the EFF large word list, 7,776 words of 3 to 9 small letters (four
// of them with a hyphen, such as "t-shirt"), in its own order. The build takes it from the
// installed list and checks its SHA-256.
#include <cstddef>
#include <string_view>

inline constexpr std::size_t kPassphraseWordCount = 7776;

// The word at index (0 to 7775).
std::string_view passphraseWord(std::size_t index);
