#pragma once
// Message boxes. The GUI backend shows them; without one, a replaceable handler answers (tests
// script the answers and record every box), and without a handler a box writes its caption and
// text to standard error and answers with its default button.
#include "platform/types.h"
#include <functional>
#include <string>

int16_t MessageBox(HWND owner, const char* text, const char* caption, UINT flags);

namespace platform {
struct MessageBoxRequest {
    HWND owner;
    std::string text;    // 1252 bytes, as given
    std::string caption; // 1252 bytes, as given
    UINT flags;
};
// Answers a box; returns IDOK, IDCANCEL, IDYES, IDNO...
using MessageBoxHandler = std::function<int16_t(const MessageBoxRequest&)>;
// The handler used when no GUI backend is installed, or always while a test installs one.
// An empty function restores the standard-error answer.
void setMessageBoxHandler(MessageBoxHandler handler);
// The GUI backend installs its own shower here (the Qt backend at start-up).
void setMessageBoxBackend(MessageBoxHandler backend);
// The default button of a box: IDOK for MB_OK and MB_OKCANCEL, IDYES for MB_YESNO(CANCEL),
// the second button with MB_DEFBUTTON2.
int16_t defaultButton(UINT flags);
} // namespace platform
