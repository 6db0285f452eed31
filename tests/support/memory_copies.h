#pragma once
// Whether the process still holds a copy of some secret bytes anywhere in its writable memory
// (heaps, stacks, the data of the program and its libraries, freed blocks included), for tests
// that check that a secret has been wiped. The bytes looked for are handed over complemented,
// byte by byte, so that what the test keeps of them is no copy itself.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {
// The complement of each byte of text, taken from where the text lies, with no copy between.
std::string complemented(std::string_view text);
// How many places of writable memory hold one of the texts whose complements are given (each
// at least 8 bytes long).
std::size_t copiesInMemory(const std::vector<std::string>& complementedTexts);
} // namespace test_support
