// Pop-up menus over a replaceable handler and the GUI backend's menu.
#include "platform/context_menu.h"
#include "platform/ui/context_menu_input.h"

namespace platform {
namespace ui {
ContextMenuHandler& contextMenuHandler() {
    static ContextMenuHandler h;
    return h;
}
} // namespace ui

namespace {
ContextMenuHandler& backend() {
    static ContextMenuHandler b;
    return b;
}
} // namespace

UINT showContextMenu(const ContextMenuRequest& request) {
    if (ui::contextMenuHandler()) {
        return ui::contextMenuHandler()(request);
    }
    if (backend()) {
        return backend()(request);
    }
    return 0;
}

void setContextMenuBackend(ContextMenuHandler b) {
    backend() = std::move(b);
}

} // namespace platform
