#pragma once
// What a backend calls for a right click on a window's client area: WM_CONTEXTMENU is queued,
// unless the window (or its top-level window) takes no input.
#include "platform/context_menu.h"
#include "platform/types.h"

namespace platform::ui {
void contextMenuInput(HWND window, int x, int y);
// The handler that takes the place of the backend's menu, when one is set.
ContextMenuHandler& contextMenuHandler();
} // namespace platform::ui
