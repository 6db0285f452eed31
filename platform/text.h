#pragma once
// Code page 1252 at the boundary: the system's texts are 1252 bytes, the toolkit's are Unicode.
#include "platform/secret_memory.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {
// UTF-8 from 1252 bytes (the five unassigned bytes become the control characters U+0081,
// U+008D, U+008F, U+0090 and U+009D, and come back as the same bytes).
std::string cp1252ToUtf8(std::string_view bytes);
// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view utf8);
// 1252 bytes from UTF-8; nothing when a character has no 1252 byte or the UTF-8 is invalid.
std::optional<std::string> utf8ToCp1252(std::string_view utf8);
// The same two for passwords, into secret memory.
SecretText cp1252ToUtf8Secret(std::string_view bytes);
std::optional<SecretText> utf8ToCp1252Secret(std::string_view utf8);
// Whether the Unicode code point has a 1252 byte, and which.
std::optional<unsigned char> codePointToCp1252(char32_t codePoint);
char32_t cp1252ToCodePoint(unsigned char byte);
// UTF-16 from 1252 bytes, one unit each, written into out (bytes.size() units): a password goes
// straight into a string of the caller's, with no copy on the way.
void cp1252ToUtf16(std::string_view bytes, char16_t* out);
} // namespace platform
