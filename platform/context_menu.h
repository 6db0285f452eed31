#pragma once
// Pop-up menus at a point of a window (the context menu of a part of the client area). A right
// click on a window's client area arrives as WM_CONTEXTMENU; the window shows its menu with
// showContextMenu, which waits until the user chose an item or left the menu.
#include "platform/types.h"
#include <functional>
#include <string>
#include <vector>

// wParam: the window; lParam: the client point of the click, x and y as signed 16-bit words.
constexpr UINT WM_CONTEXTMENU = 0x007B;

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_SEPARATOR = 0x0800;

namespace platform {

struct ContextMenuItem {
    UINT id;                // 0 for a separator
    std::string text;       // 1252; "&" marks the mnemonic, the text after a tab shows as the key
    UINT flags;             // MF_STRING, MF_GRAYED, MF_CHECKED, MF_SEPARATOR
    bool checkItem = false; // an item that is checked or not (MF_CHECKED says which)
};

struct ContextMenuRequest {
    HWND window;
    int16_t x, y; // client coordinates of the menu's top-left corner
    std::vector<ContextMenuItem> items;
};

// Shows the menu; returns the id of the item chosen, 0 when the user left it.
UINT showContextMenu(const ContextMenuRequest& request);

// Answers a menu instead of the user (the one that is shown without a GUI backend, or always
// while a test installs one). An empty function: back to the GUI, or to choosing nothing.
using ContextMenuHandler = std::function<UINT(const ContextMenuRequest&)>;
void setContextMenuHandler(ContextMenuHandler handler);
// The GUI backend installs its own menu here.
void setContextMenuBackend(ContextMenuHandler backend);

// For GUI tests of the toolkit's menu: called once the menu is on the screen; while it is, the
// test reads it, chooses an item as the keyboard would (Return on it) or leaves it (Esc).
void setContextMenuShownHook(std::function<void()> hook);
bool contextMenuOpen();
struct ShownMenuItem {
    UINT id;
    std::string text; // 1252, as given
    bool separator, enabled, checkItem, checked;
};
std::vector<ShownMenuItem> openContextMenuItems();
bool chooseContextMenuItem(UINT id);
bool leaveContextMenu();
bool saveContextMenuImage(const char* pngPath);

} // namespace platform
