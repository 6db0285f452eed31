#pragma once
// The state the dialog manager keeps for a running modal dialog.
#include "platform/types.h"
#include <string>

namespace platform::ui {

struct DialogState {
    DLGPROC proc = nullptr;
    std::string templateName;
    int16_t defaultId = IDOK; // the id Enter sends
    bool ended = false;
    int16_t result = 0;
};

// The state of a dialog window, or nullptr when the handle names no dialog.
DialogState* dialogState(HWND dialog);
// The window class of every dialog.
inline constexpr const char* dialogClassName = "#DIALOG";
// Turns Enter and Esc meant for the dialog into its commands; true when the message was used.
bool translateDialogKey(HWND dialog, const MSG& msg);

} // namespace platform::ui
