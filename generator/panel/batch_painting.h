#pragma once
// Painting of the password panel of the main window. Each function takes the device context
// to draw into, or 0, in which case it fetches the window's own and releases it again.
// clearPasswordArea and paintPasswordLine, which generateBatch calls, are declared below the
// batch in batch_display.h.
#include "generator/batch/batch_display.h"
#include "platform/types.h"

// The panel in client coordinates: x 184 to 446, y 47 to 202.
inline constexpr RECT passwordPanel = {184, 47, 184 + 263, 47 + 156};

// Restores the panel from mainBitmap and draws all eight slots.
void paintPasswords(HWND window, HDC dc);

// Who hears that the panel shows other passwords: the main window's mark and what screen
// readers see of the panel. Every caller of generateBatch paints the new batch without a device
// context right after it, and generateBatch itself clears the panel and draws each line under
// "Optional", so those paintings are the moments a batch or a line is new; a repaint (WM_PAINT)
// passes its own device context and tells nobody. `line` is -1 for the whole panel (the slots
// may be empty), else the slot just drawn.
using PanelListener = void (*)(int16_t line);
void setPanelListener(PanelListener listener);
