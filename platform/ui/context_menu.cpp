// Pop-up menus over a replaceable handler and the GUI backend's menu.
#include "platform/context_menu.h"

namespace platform {
namespace {
ContextMenuHandler& handler() {
    static ContextMenuHandler h;
    return h;
}
ContextMenuHandler& backend() {
    static ContextMenuHandler b;
    return b;
}
} // namespace

UINT showContextMenu(const ContextMenuRequest& request) {
    if (handler()) {
        return handler()(request);
    }
    if (backend()) {
        return backend()(request);
    }
    return 0;
}

void setContextMenuHandler(ContextMenuHandler h) {
    handler() = std::move(h);
}

void setContextMenuBackend(ContextMenuHandler b) {
    backend() = std::move(b);
}

} // namespace platform

#include "platform/message.h"
#include "platform/ui/context_menu_input.h"
#include "platform/ui/window_table.h"

namespace platform::ui {
void contextMenuInput(HWND window, int x, int y) {
    const Window* w = findWindow(window);
    const Window* top = findWindow(topLevelOf(window));
    if (!w || !top || !w->enabled || !top->enabled) {
        return;
    }
    auto word = [](int v) { return static_cast<WORD>(static_cast<int16_t>(v)); };
    PostMessage(window, WM_CONTEXTMENU, window, MAKELPARAM(word(x), word(y)));
}
} // namespace platform::ui
