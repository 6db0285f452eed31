#pragma once
// The kinds of character a password may be asked to hold: capital, small letter, digit and
// other character (every character that is no letter or digit, the space and the pound sign
// too), for tarvelin-gen --every-kind.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The kinds as bits: capital, small letter, digit, other character.
using CharacterKinds = uint8_t;
CharacterKinds kindOf(char ch);
CharacterKinds kindsOf(std::string_view text);
int kindCount(CharacterKinds kinds);
bool holdsEveryKind(std::string_view password, CharacterKinds kinds);

// The kinds the passwords of the current profile must hold: those of its fixed-length pool as
// it is drawn from (exclusion and look-alikes applied).
CharacterKinds requiredKinds();
// Why the current profile cannot draw every kind, in the tool's words: only fixed lengths can,
// and only when the length is at least the number of kinds. None when it can.
std::optional<std::string> everyKindRefusal();
