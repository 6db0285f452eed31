// The hook that tests set to hear of every modal dialog and message box once it is open.
#include "platform/ui/opened_hook.h"

namespace {
platform::OpenedHook& hook() {
    static platform::OpenedHook h;
    return h;
}
platform::PresentedHook& presentedHook() {
    static platform::PresentedHook h;
    return h;
}
} // namespace

namespace platform {
void setOpenedHook(OpenedHook h) {
    hook() = std::move(h);
}
void setPresentedHook(PresentedHook h) {
    presentedHook() = std::move(h);
}
} // namespace platform

namespace platform::ui {
void notifyOpened(const OpenedWindow& opened) {
    // A copy, so that the hook may replace itself while it runs.
    const OpenedHook h = hook();
    if (h)
        h(opened);
}

void notifyPresented(HWND window) {
    const PresentedHook h = presentedHook();
    if (h)
        h(window);
}
} // namespace platform::ui
