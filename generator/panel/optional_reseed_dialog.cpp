#include "generator/batch/batch_display.h"

#include "platform/dialog.h"
#include "platform/window.h"
#include "shell/shell_state.h"

BOOL PROCVALGFRITT(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
    case WM_INITDIALOG: {
        // At the top edge of the screen, centred across it, above every other window.
        RECT r{};
        GetWindowRect(dialog, &r);
        const auto width = static_cast<int16_t>(r.right - r.left);
        const auto height = static_cast<int16_t>(r.bottom - r.top);
        auto x = static_cast<int16_t>(static_cast<int16_t>(screenWidth - width) / 2);
        if (x < 0) {
            x = 0;
        }
        SetWindowPos(dialog, HWND_TOPMOST, x, 0, width, height, SWP_SHOWWINDOW);
        return TRUE;
    }
    case WM_COMMAND:
        if (wParam == IDOK) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        return FALSE;
    default:
        // Escape is not handled: the button is the only way on.
        return FALSE;
    }
}
