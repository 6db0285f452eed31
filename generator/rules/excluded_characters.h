#pragma once
// Characters left out of every pool at the user's asking (tarvelin-gen --exclude). Unlike the
// look-alike filter, which keeps a pool it would spoil, this never puts a character back: a
// pool that it leaves empty, or too small for its uniqueness rule, is refused instead.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The characters (code page 1252 bytes) to leave out from now on; empty leaves none out. Tells
// the pool filters of the change (pool_filters.h).
void excludeCharacters(std::string_view characters);

// The pool without the excluded characters.
std::string withoutExcluded(std::string_view pool);

// The positions of a password under the current profile that draw with this drawing letter;
// under random lengths, the most.
std::size_t classPositions(char letter);
// How many different characters the text holds.
std::size_t distinctCharacters(std::string_view text);

// For the current profile, the reason the exclusion cannot be drawn with, naming the class:
// a class the passwords draw from left without a character, or a class under a uniqueness
// rule left with fewer different characters than it has positions. None when it can.
std::optional<std::string> exclusionRefusal();
