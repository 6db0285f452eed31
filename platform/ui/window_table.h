#pragma once
// The window table of the layer, shared by the window manager, the message loop, GDI, the
// dialog manager and the backends. A window record lives from CreateWindow to DestroyWindow;
// its handle carries a generation, so a handle kept after DestroyWindow names no later window.
#include "platform/types.h"
#include "platform/ui/image.h"
#include <any>
#include <functional>
#include <string>
#include <vector>

namespace platform::ui {

// A registered class. `classWord` is the record's cbClsExtra field, which SetClassWord with
// GCW_CBCLSEXTRA overwrites (the program publishes its main window there).
struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int16_t classWord = 0;
    int16_t windowExtra = 0;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    std::string menuName; // empty: no class menu
};

struct Window {
    HWND handle = 0;
    std::string className;
    WNDPROC proc = nullptr; // from the class; a dialog manager may replace it
    std::string text;       // 1252 bytes
    DWORD style = 0;
    HWND parent = 0; // owner for top-level windows, parent for WS_CHILD
    int16_t id = 0;  // the control id of a child (CreateWindow's menu argument)
    HMENU menu = 0;  // the menu of a top-level window (its own or the class menu)
    HINSTANCE instance = 0;
    // Outer rectangle: screen coordinates for a top-level window, the parent's client
    // coordinates for a child.
    RECT rect{0, 0, 0, 0};
    bool visible = false;
    bool enabled = true;
    bool iconic = false;
    bool topmost = false;
    bool destroying = false;
    // Paint state: an invalid window gets WM_PAINT once the queue is empty.
    bool invalid = false;
    bool erase = false;
    RECT invalidRect{0, 0, 0, 0};
    // The client-area image: the truth of what the window shows; the backend presents it.
    Image client;
    // Free slots for the dialog manager and the backends (state of a dialog, a control, the
    // native widget). The window manager never looks inside.
    std::any dialogData;
    std::any controlData;
    void* native = nullptr;
};

// The window of a handle, or nullptr when the handle names no live window.
Window* findWindow(HWND handle);
// The class of a name (compared without regard to case), or nullptr.
WindowClass* findClass(std::string_view name);
// Every live window, in creation order (a snapshot: callers may destroy windows meanwhile).
std::vector<HWND> allWindows();
// The direct children of a window, in creation order.
std::vector<HWND> childrenOf(HWND parent);
// The top-level window that holds `handle` (the window itself when it has no WS_CHILD).
HWND topLevelOf(HWND handle);

// The client rectangle's size of a window of the given style and outer size: top-level
// windows with a caption lose the caption and menu bar above and a one-pixel frame at the
// right and the bottom; other windows' client area is the whole window.
struct Insets {
    int16_t left, top, right, bottom;
};
Insets frameInsets(DWORD style, bool hasParent, bool hasMenu);
// The client rectangle's origin in screen coordinates (children: through their parents).
POINT clientOrigin(const Window& window);
int16_t clientWidth(const Window& window);
int16_t clientHeight(const Window& window);

// Marks a part of the client area (nullptr: all) as needing WM_PAINT.
void invalidate(Window& window, const RECT* rect, bool erase);

} // namespace platform::ui
