// Message boxes: a test handler answers first, then the GUI backend; with neither, the box is
// written to standard error and answered with its default button, so a tool or a script can
// use the library without a display.
#include "platform/message_box.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {

std::mutex boxMutex;
MessageBoxHandler testHandler;
MessageBoxHandler guiBackend;

// Unicode code points of the bytes 0x80 to 0x9F of code page 1252; 0 marks an unassigned byte.
constexpr char16_t highControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Standard error speaks UTF-8; the box's texts are 1252 bytes.
std::string toUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char byte : bytes) {
        char32_t cp = byte;
        if (byte >= 0x80 && byte < 0xA0)
            cp = highControls[byte - 0x80] ? highControls[byte - 0x80] : 0xFFFD;
        appendUtf8(out, cp);
    }
    return out;
}

} // namespace

void setMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard lock(boxMutex);
    testHandler = std::move(handler);
}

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
    std::string line = platform::toUtf8(request.caption) + ": " + platform::toUtf8(request.text);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    return platform::defaultButton(flags);
}
