#pragma once
// The dialog manager: modal dialogs from templates (resource.h), their controls and messages.
#include "platform/types.h"

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC proc);
// Runs the template modally with its owner disabled; returns EndDialog's result, -1 when the
// dialog cannot be made.
int16_t DialogBox(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc);
BOOL EndDialog(HWND dialog, int16_t result);
HWND GetDlgItem(HWND dialog, int16_t id);
LRESULT SendDlgItemMessage(HWND dialog, int16_t id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int16_t id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int16_t id);
BOOL CheckRadioButton(HWND dialog, int16_t first, int16_t last, int16_t check);
BOOL SetDlgItemText(HWND dialog, int16_t id, const char* text);
// For tests (platform/ui/test_hooks.cpp): the text of a dialog item.
int16_t GetDlgItemText(HWND dialog, int16_t id, char* buffer, int16_t size);

// Texts cross SendMessage in lParam. An address does not fit the 32-bit lParam, so textParam
// hands out a token for it, to be given straight to SendMessage (or SendDlgItemMessage). The
// token names its text only while that call runs; before it, after it, or as any other
// number (a stray lParam of 1 or 4096 included) it names nothing, and the readers below give
// nullptr. A text given as const is for reading; a buffer given for writing (WM_GETTEXT,
// LB_GETTEXT) is for writing too.
LPARAM textParam(const char* text);
LPARAM textParam(char* buffer);
// The text of a token during its call, or nullptr.
const char* textFromParam(LPARAM lParam);
// The buffer of a token made for writing, during its call, or nullptr.
char* bufferFromParam(LPARAM lParam);

namespace platform {
// The one fixed pair of dialog base units (pixels per 4 horizontal and 8 vertical units).
struct DialogBaseUnits {
    int16_t x;
    int16_t y;
};
// For tests: the base units the templates are laid out in.
DialogBaseUnits dialogBaseUnits();
RECT dialogUnitsToPixels(int16_t x, int16_t y, int16_t cx, int16_t cy);
// The font that stands for the dialogs' 8-point "System" font: a family from a Debian package
// at a fixed pixel size. The base units above are chosen so that every text fits it.
const char* dialogFontFamily();
int16_t dialogFontPixelSize();
} // namespace platform
