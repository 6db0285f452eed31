#pragma once
// The private state of the window manager (one per process).
#include "platform/handle_table.h"
#include "platform/ui/window_table.h"
#include <memory>
#include <vector>

namespace platform::ui {

struct WindowState {
    std::vector<std::unique_ptr<WindowClass>> classes;
    // Up to 1,023 live windows; a dialog with its controls takes a few dozen.
    platform::HandleTable<std::unique_ptr<Window>, 10> windows;
    std::vector<HWND> order; // creation order of the live windows
    HWND capture = 0;
    HWND focus = 0;
    int16_t screenWidth = 0; // 0: ask the backend
    int16_t screenHeight = 0;
};

WindowState& state();

} // namespace platform::ui
