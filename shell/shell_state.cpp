#include "shell/shell_state.h"

#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/window.h"

HINSTANCE appInstance = 0;
HWND mainWindow = 0;
HACCEL acceleratorTable = 0;
HFONT passwordFont = 0;
HBITMAP mainBitmap = 0;
HBITMAP upBitmaps[3] = {};
HBITMAP downBitmaps[3] = {};
std::array<char, 20> appCaption = {};
std::array<char, 256> programDirectory = {};
std::array<char, 270> iniPath = {};
int16_t screenWidth = 0;
int16_t screenHeight = 0;
uint16_t dialogActive = 0;
uint16_t exitConfirmed = 0;
uint16_t dialogAccepted = 0;

void runModalDialog(const char* templateName, DLGPROC dialogProc) {
    dialogActive = 1;
    FARPROC instance = MakeProcInstance(reinterpret_cast<FARPROC>(dialogProc), appInstance);
    const int16_t result =
        DialogBox(appInstance, templateName, mainWindow, reinterpret_cast<DLGPROC>(instance));
    FreeProcInstance(instance);
    // Every dialog of the program ends with 1, so -1 says the dialog could not be made. The
    // user asked for it and would otherwise see nothing at all.
    if (result == -1) {
        MessageBox(mainWindow, dialogFailedText, appCaption.data(), MB_OK | MB_ICONEXCLAMATION);
    }
    dialogActive = 0;
}

void centreWindow(HWND window, HWND insertAfter) {
    RECT r{};
    GetWindowRect(window, &r);
    const int16_t width = static_cast<int16_t>(r.right - r.left);
    const int16_t height = static_cast<int16_t>(r.bottom - r.top);
    // Signed 16-bit division, truncating toward zero.
    int16_t x = static_cast<int16_t>(static_cast<int16_t>(screenWidth - width) / 2);
    int16_t y = static_cast<int16_t>(static_cast<int16_t>(screenHeight - height) / 2);
    if (x < 0) {
        x = 0;
    }
    if (y < 0) {
        y = 0;
    }
    SetWindowPos(window, insertAfter, x, y, width, height, SWP_SHOWWINDOW);
}
