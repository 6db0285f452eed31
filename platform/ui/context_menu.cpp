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
