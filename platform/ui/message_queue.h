#pragma once
// The message queue inside the layer.
#include "platform/types.h"

namespace platform::ui {
// Whether a press of the left button, queued from the user's input, is being dispatched: the
// window system then already keeps the pointer for the window until the button goes up.
bool handlingButtonPress();
// Forgets the posted messages of a window that is gone.
void dropMessagesFor(HWND window);
// The most recent accelerator table and window given to TranslateAccelerator, used by
// platform::processPendingMessages so that tests see keys handled as the program's loop would.
void rememberAccelerators(HWND window, HACCEL table);
struct RememberedAccelerators {
    HWND window = 0;
    HACCEL table = 0;
};
RememberedAccelerators& rememberedAccelerators();
// Takes (or with `remove` false, looks at) the first posted message for the window (0: any)
// in the range (0, 0: any).
bool takePosted(MSG* msg, HWND filter, UINT first, UINT last, bool remove);
// A WM_PAINT for the first visible invalid window that matches.
bool takePaint(MSG* msg, HWND filter, UINT first, UINT last);
} // namespace platform::ui
