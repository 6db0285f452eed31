#pragma once
// Tooltips over the parts of a window's client area that the program draws itself, and short
// notes shown beside a client point for a while. They are windows of their own above the
// window: they change none of its pixels. Texts are 1252 bytes.
#include "platform/types.h"
#include <cstdint>
#include <string>

namespace platform {

// The tooltip shown while the pointer rests over the area (replacing one of the same area).
void setAreaTooltip(HWND window, const RECT& area, const std::string& text);
// Removes the tooltip of that area, if it has one.
void removeAreaTooltip(HWND window, const RECT& area);
// Removes the window's tooltips (before it is destroyed).
void removeAreaTooltips(HWND window);
// The tooltip of the area under the client point, empty when none.
std::string areaTooltipAt(HWND window, int16_t x, int16_t y);

// Shows the note below and right of the client point for about `milliseconds`.
void showNote(HWND window, int16_t x, int16_t y, const std::string& text, uint32_t milliseconds);
// For tests: the note last shown, and whether a note is on the screen now.
std::string lastNote();
bool noteShowing();

} // namespace platform
