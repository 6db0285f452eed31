#pragma once
// What the main window does for its password panel beyond the original program: marking a
// line with the mouse and the arrow keys, copying, and the panel's context menu with its
// commands. The main menu and the accelerator table know none of these.
#include "platform/types.h"

constexpr UINT IDM_COPY_PASSWORD = 301;
constexpr UINT IDM_COPY_ALL = 302;
constexpr UINT IDM_STRENGTH = 303;
constexpr UINT IDM_SYSTEM_RANDOM = 304;
constexpr UINT IDM_LOOK_ALIKES = 305;
constexpr UINT IDM_OPEN_AT_START = 306;
constexpr UINT IDM_PASSPHRASES = 311;

// WM_LBUTTONDOWN and WM_LBUTTONDBLCLK after the image buttons had them: a press on a line marks
// it, a double click also copies it.
void panelMouse(HWND window, LPARAM lParam, bool doubleClick);
// WM_KEYDOWN: Up and Down, Ctrl+C and Ctrl+Insert, the Menu key and Shift+F10. False for any
// other key.
bool panelKey(HWND window, WPARAM key);
// WM_CONTEXTMENU: a right click on the panel marks the line under it and opens the menu there.
void panelContextMenu(HWND window, LPARAM lParam);
// The panel's commands; false for any other id.
bool panelCommand(HWND window, WPARAM id);
