// Right clicks from the backend, queued as WM_CONTEXTMENU.
#include "platform/ui/context_menu_input.h"
#include "platform/context_menu.h"
#include "platform/message.h"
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
