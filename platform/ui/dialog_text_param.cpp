// Tokens for the texts that cross SendMessage in a 32-bit lParam.
//
// A token is a tag in its top byte and a serial number below it, so no small number and no
// ordinary lParam is ever taken for a text. It names its text only while the SendMessage it
// was made for runs: SendMessage opens it for the span of the call and retires it on return.
// A token that is never sent is pushed out by later ones. What a token names is also typed: a
// text given as const may be read only; a buffer given for writing may be written too.
#include "platform/dialog.h"
#include "platform/ui/text_tokens.h"

#include <array>

namespace {

constexpr DWORD tagMask = 0xFF000000u;
constexpr DWORD tag = 0x5C000000u;
constexpr DWORD serialMask = 0x00FFFFFFu;
// Tokens made and not yet retired: the texts of one call and of the calls nested inside it.
constexpr std::size_t slots = 64;

struct Token {
    LPARAM value = 0; // 0: the slot is free
    char* address = nullptr;
    bool writable = false;
    int open = 0; // the SendMessage calls running with it
};

struct TokenTable {
    std::array<Token, slots> tokens{};
    DWORD serial = 0;
};

TokenTable& table() {
    static TokenTable t;
    return t;
}

bool isToken(LPARAM lParam) {
    return (static_cast<DWORD>(lParam) & tagMask) == tag;
}

Token* find(LPARAM lParam) {
    if (!isToken(lParam)) {
        return nullptr;
    }
    Token& t = table().tokens[(static_cast<DWORD>(lParam) & serialMask) % slots];
    return t.value == lParam ? &t : nullptr;
}

LPARAM issue(char* address, bool writable) {
    if (!address) {
        return 0;
    }
    TokenTable& t = table();
    // The slot of the next serial; one whose call still runs is passed over.
    for (std::size_t tried = 0; tried < slots; ++tried) {
        t.serial = (t.serial + 1) & serialMask;
        Token& slot = t.tokens[t.serial % slots];
        if (slot.open > 0) {
            continue;
        }
        slot = Token{static_cast<LPARAM>(tag | t.serial), address, writable, 0};
        return slot.value;
    }
    return 0; // calls nested 64 deep, each with a text
}

Token* openToken(LPARAM lParam) {
    Token* t = find(lParam);
    return t && t->open > 0 ? t : nullptr;
}

} // namespace

LPARAM textParam(const char* text) {
    // Read only: the layer never writes through a text it was given as const.
    return issue(const_cast<char*>(text), false);
}

LPARAM textParam(char* buffer) {
    return issue(buffer, true);
}

const char* textFromParam(LPARAM lParam) {
    const Token* t = openToken(lParam);
    return t ? t->address : nullptr;
}

char* bufferFromParam(LPARAM lParam) {
    const Token* t = openToken(lParam);
    return t && t->writable ? t->address : nullptr;
}

namespace platform::ui {

TextTokenScope::TextTokenScope(LPARAM lParam) {
    if (Token* t = find(lParam)) {
        ++t->open;
        token_ = lParam;
    }
}

TextTokenScope::~TextTokenScope() {
    if (token_ == 0) {
        return;
    }
    if (Token* t = find(token_); t && --t->open == 0) {
        *t = Token{}; // retired: the call it was made for has returned
    }
}

} // namespace platform::ui
