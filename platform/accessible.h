#pragma once
// What screen readers see of the parts of a window's client area that the program draws itself:
// push buttons that the reader's action presses, and lists of text lines. Each part is a
// rectangle of the client area with a name; texts are 1252 bytes.
#include "platform/types.h"
#include <string_view>
#include <vector>

namespace platform {

enum class AccessibleRole : uint8_t { PushButton, List };

// Adds a part (or replaces the one with the same id). A push button's action posts
// WM_COMMAND with `command` to the window, as a click would, unless the window takes no input.
void addAccessiblePart(HWND window, int16_t id, AccessibleRole role, const RECT& area,
                       const char* name, UINT command = 0);
// The lines of a list part, each an item named by its text. The texts may be passwords: they
// are kept in secret memory, and the ones replaced are wiped.
void setAccessibleItems(HWND window, int16_t id, const std::vector<std::string_view>& items);
void setAccessibleItem(HWND window, int16_t id, int16_t index, std::string_view text);
// Where a list part's first line lies; each further line lies that line's height below.
void setAccessibleItemArea(HWND window, int16_t id, const RECT& firstItem);
// The selected line of a list part, -1 for none.
void setAccessibleSelection(HWND window, int16_t id, int16_t index);
// Removes every part of the window (before it is destroyed).
void removeAccessibleParts(HWND window);

} // namespace platform
