#pragma once
// A seam for tests: called whenever a modal dialog or a message box has opened, so that GUI
// tests can drive the real widgets (type, click, answer) and read what is shown.
#include "platform/types.h"
#include <functional>

namespace platform {
struct OpenedWindow {
    HWND window;          // the dialog; 0 for a message box
    const char* name;     // the dialog template's name, or nullptr for a message box
};
using OpenedHook = std::function<void(const OpenedWindow&)>;
void setOpenedHook(OpenedHook hook);
} // namespace platform
