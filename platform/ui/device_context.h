#pragma once
// The device contexts of the layer, for the code inside it that reads what they draw into.
#include "platform/types.h"
#include "platform/ui/image.h"

namespace platform::ui {
struct DeviceContext {
    HWND window = 0; // 0: a memory context
    HBITMAP bitmap = 0;
    HFONT font = 0;
    COLORREF text = RGB(0, 0, 0);
    COLORREF background = RGB(255, 255, 255);
};
DeviceContext* findDc(HDC dc);
// The image a context draws into: the window's client image or the selected bitmap.
Image* targetOf(const DeviceContext& dc);
} // namespace platform::ui
