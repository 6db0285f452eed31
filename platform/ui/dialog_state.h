#pragma once
// The state the dialog manager keeps for a running modal dialog.
#include "platform/dialog.h"
#include "platform/types.h"
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {
// The dialog font stands for the 8-point "System" font; its texts fit their rectangles at
// these base units (a test measures every text of every template).
constexpr platform::DialogBaseUnits kDialogBaseUnits{8, 16};

struct DialogState {
    DLGPROC proc = nullptr;
    std::string templateName;
    int16_t defaultId = IDOK; // the id Enter sends
    bool ended = false;
    int16_t result = 0;
    // The radio button sets the procedure keeps, as the id ranges it gave CheckRadioButton;
    // the arrow keys move within them.
    std::vector<std::pair<int16_t, int16_t>> radioSets;
};

// The state of a dialog window, or nullptr when the handle names no dialog.
DialogState* dialogState(HWND dialog);
// The window class of every dialog.
inline constexpr const char* dialogClassName = "#DIALOG";
// Turns the dialog manager's keys (Enter, Esc, Tab, the arrows, mnemonics) meant for the dialog
// into their effects; true when the message was used.
bool translateDialogKey(HWND dialog, const MSG& msg);

} // namespace platform::ui
