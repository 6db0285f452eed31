// Message boxes: a test handler answers first, then the GUI backend; with neither, the box is
// written to standard error and answered with its default button, so a tool or a script can
// use the library without a display.
#include "platform/message_box.h"
#include "platform/test_hook_state.h"

#include "platform/text.h"

#include <cstdio>
#include <mutex>

namespace platform {
std::mutex boxMutex;
MessageBoxHandler testHandler;

namespace {
MessageBoxHandler guiBackend;
} // namespace

void setMessageBoxBackend(MessageBoxHandler backend) {
    std::lock_guard lock(boxMutex);
    guiBackend = std::move(backend);
}

int16_t defaultButton(UINT flags) {
    constexpr UINT defButtonMask = 0x0300;
    constexpr UINT abortRetryIgnore = 0x0002;
    constexpr UINT retryCancel = 0x0005;
    const UINT which = static_cast<UINT>((flags & defButtonMask) >> 8); // 0, 1 or 2
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return which == 0 ? IDOK : IDCANCEL;
    case abortRetryIgnore: {
        constexpr int16_t order[3] = {IDABORT, IDRETRY, IDIGNORE};
        return order[which < 3 ? which : 0];
    }
    case MB_YESNOCANCEL: {
        constexpr int16_t order[3] = {IDYES, IDNO, IDCANCEL};
        return order[which < 3 ? which : 0];
    }
    case MB_YESNO:
        return which == 0 ? IDYES : IDNO;
    case retryCancel:
        return which == 0 ? IDRETRY : IDCANCEL;
    default:
        return IDOK;
    }
}

} // namespace platform

int16_t MessageBox(HWND owner, const char* text, const char* caption, UINT flags) {
    platform::MessageBoxRequest request{owner, text ? text : "", caption ? caption : "", flags};
    platform::MessageBoxHandler answer;
    {
        // Copied out, so that a handler may itself install another or show a nested box.
        std::lock_guard lock(platform::boxMutex);
        answer = platform::testHandler ? platform::testHandler : platform::guiBackend;
    }
    if (answer)
        return answer(request);
    // Standard error speaks UTF-8; the box's texts are 1252 bytes.
    std::string line =
        platform::cp1252ToUtf8(request.caption) + ": " + platform::cp1252ToUtf8(request.text);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    return platform::defaultButton(flags);
}
