#pragma once
// The dialog manager and the message box backend call this once a modal dialog or a message
// box is on the screen; it runs the test hook of test_hook.h, when one is set.
#include "platform/test_hook.h"

namespace platform::ui {
void notifyOpened(const OpenedWindow& opened);
// The toolkit's backend calls this once it has shown a window's client image.
void notifyPresented(HWND window);
} // namespace platform::ui
