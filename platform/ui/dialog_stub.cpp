// Stand-ins for the dialog manager: no dialog can be made, so DialogBox fails at once.
#include "platform/dialog.h"

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
    return proc;
}
void FreeProcInstance(FARPROC) {}
int16_t DialogBox(HINSTANCE, const char*, HWND, DLGPROC) {
    return -1;
}
BOOL EndDialog(HWND, int16_t) {
    return FALSE;
}
HWND GetDlgItem(HWND, int16_t) {
    return 0;
}
LRESULT SendDlgItemMessage(HWND, int16_t, UINT, WPARAM, LPARAM) {
    return 0;
}
BOOL CheckDlgButton(HWND, int16_t, UINT) {
    return FALSE;
}
UINT IsDlgButtonChecked(HWND, int16_t) {
    return BST_UNCHECKED;
}
BOOL CheckRadioButton(HWND, int16_t, int16_t, int16_t) {
    return FALSE;
}
BOOL SetDlgItemText(HWND, int16_t, const char*) {
    return FALSE;
}
int16_t GetDlgItemText(HWND, int16_t, char* buffer, int16_t size) {
    if (buffer && size > 0)
        buffer[0] = '\0';
    return 0;
}

namespace platform {
DialogBaseUnits dialogBaseUnits() {
    return {8, 16};
}
RECT dialogUnitsToPixels(int16_t x, int16_t y, int16_t cx, int16_t cy) {
    const DialogBaseUnits u = dialogBaseUnits();
    auto h = [&](int16_t v) { return static_cast<int16_t>(v * u.x / 4); };
    auto v = [&](int16_t w) { return static_cast<int16_t>(w * u.y / 8); };
    return RECT{h(x), v(y), static_cast<int16_t>(h(x) + h(cx)), static_cast<int16_t>(v(y) + v(cy))};
}
} // namespace platform
