#pragma once
// The library's one set of state, shared by all of its callers, and the failure convention
// every export follows.
#include "platform/types.h"
#include "recvault/messages.h"
#include <array>
#include <cstdint>

namespace recvault {

// A text buffer of the library: at most 255 characters and a terminating zero.
using TextBuffer = std::array<char, 256>;

struct LibraryState {
    HWND messageOwner = 0;
    int16_t reservedWord = 0;
    TextBuffer indexDirectory{};
    TextBuffer messageCaption{};
};

LibraryState& state();

// Copies a zero-terminated text into a library buffer, cutting it to 255 characters.
void copyText(TextBuffer& buffer, const char* text);

// Shows one failure message (OK button, exclamation icon) owned by the set-up owner and
// captioned with the set-up caption; returns -1 for the caller to hand on.
int16_t fail(const char* text);

// Asks the question that comes before an existing file is replaced; true for OK only.
bool confirmReplace();

} // namespace recvault
