#pragma once
// The private state of the window manager (one per process).
#include "platform/ui/window_table.h"
#include <map>
#include <memory>
#include <vector>

namespace platform::ui {

struct WindowState {
    std::vector<std::unique_ptr<WindowClass>> classes;
    std::map<HWND, std::unique_ptr<Window>> windows;
    std::vector<HWND> order; // creation order of the live windows
    HWND nextHandle = 1;
    HWND capture = 0;
    HWND focus = 0;
    int16_t screenWidth = 0; // 0: ask the backend
    int16_t screenHeight = 0;
};

WindowState& state();

} // namespace platform::ui
