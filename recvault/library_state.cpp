#include "recvault/library_state.h"

#include "platform/message_box.h"
#include "recvault/recvault.h"

#include <cstring>

namespace recvault {

LibraryState& state() {
    static LibraryState libraryState;
    return libraryState;
}

void copyText(TextBuffer& buffer, const char* text) {
    buffer.fill('\0');
    if (text == nullptr) {
        return;
    }
    // strnlen keeps a text without a terminator within reach from being read past 255 bytes.
    const std::size_t length = strnlen(text, buffer.size() - 1);
    std::memcpy(buffer.data(), text, length);
}

int16_t fail(const char* text) {
    // A box that cannot be shown changes nothing: the result is -1 either way.
    MessageBox(state().messageOwner, text, state().messageCaption.data(),
               MB_OK | MB_ICONEXCLAMATION);
    return -1;
}

bool confirmReplace() {
    return MessageBox(state().messageOwner, kReplaceQuestion, state().messageCaption.data(),
                      MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

} // namespace recvault

extern "C" {

int16_t WEP(int16_t /*exitCode*/) {
    // Nothing is held between calls, so there is nothing to release on unloading.
    return 1;
}

void RECVAULTINITVARIABLES(HWND owner, int16_t reserved, const char* directory,
                           const char* caption) {
    recvault::LibraryState& s = recvault::state();
    s.messageOwner = owner;
    s.reservedWord = reserved;
    recvault::copyText(s.indexDirectory, directory);
    recvault::copyText(s.messageCaption, caption);
}

} // extern "C"
