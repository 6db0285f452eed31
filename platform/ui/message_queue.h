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
} // namespace platform::ui
