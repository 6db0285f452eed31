#pragma once
// The shell's global state and its two services, shared by every subsystem.
#include "platform/types.h"
#include <array>

extern HINSTANCE appInstance;
extern HWND mainWindow;
extern HACCEL acceleratorTable;
extern HFONT passwordFont;
extern HBITMAP mainBitmap;
extern HBITMAP upBitmaps[3];   // "UP1", "UP2", "UP3"
extern HBITMAP downBitmaps[3]; // "DOWN1", "DOWN2", "DOWN3"
extern std::array<char, 20> appCaption;
// The caption of every message box of the program, which appCaption holds once it is set up.
inline constexpr const char* appCaptionText = "TARVELIN v.3.1";
extern std::array<char, 256> programDirectory;
extern std::array<char, 270> iniPath;
extern int16_t screenWidth;
extern int16_t screenHeight;
extern uint16_t dialogActive;
extern uint16_t exitConfirmed;
extern uint16_t dialogAccepted;

// Command identifiers.
constexpr UINT IDM_NEW = 101;
constexpr UINT IDM_OPEN = 102;
constexpr UINT IDM_SAVE = 103;
constexpr UINT IDM_SAVEAS = 104;
constexpr UINT IDM_DELETE = 105;
constexpr UINT IDM_EXIT = 107;
constexpr UINT IDM_HELP = 108;
constexpr UINT IDM_ABOUT = 109;
constexpr UINT IDM_OPTIONS = 201;
constexpr UINT IDB_HELP = 9101;
constexpr UINT IDB_OPTIONS = 9102;
constexpr UINT IDB_NEXT = 9103;

// Runs a dialog template of the program modally, owned by mainWindow; dialogActive is 1 for
// its span. The dialog's result is dropped; a dialog that cannot be made is told to the user
// in a message box with dialogFailedText.
void runModalDialog(const char* templateName, DLGPROC dialogProc);
inline constexpr const char* dialogFailedText =
    "This dialog cannot be opened. Nothing has been changed.";
// Centres the window on the screen (a negative position becomes 0) and shows it.
void centreWindow(HWND window, HWND insertAfter);
