#pragma once
// The GDI object and device-context tables behind the handles of paint.h.
#include "platform/types.h"
#include "platform/ui/image.h"
#include <string>

namespace platform::ui {

struct FontSpec {
    int16_t height = 0; // cell height asked for, in pixels (negative: character height)
    int16_t width = 0;
    int16_t weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    std::string face; // as given, 1252 bytes
};

struct BmpView;

// The bitmap image of a bitmap handle, or nullptr; a bitmap still held as its file is decoded
// for good (something is about to draw into it or read it as a whole).
Image* bitmapImage(HBITMAP bitmap);
// A bitmap still held as its BMP file, for copying from it; nullptr for any other handle.
const BmpView* bitmapFile(HBITMAP bitmap);
// Whether the rows of a bitmap held as its file have been decoded for copying (they are, on the
// first copy from it, once).
bool pictureRowsDecoded(HBITMAP bitmap);
// The font of a font handle, or nullptr.
const FontSpec* fontSpec(HFONT font);
// The font a device context draws with when none was selected.
const FontSpec& systemFont();

} // namespace platform::ui

#include <span>
namespace platform::ui {
// The ICO file bytes of an icon handle from LoadIcon (empty for the stock icons).
std::span<const unsigned char> iconBytes(HICON icon);
// The state of a device context, for the backends.
struct DeviceContextInfo {
    HWND window;   // 0 for a memory device context
    Image* target; // the image drawn into (client image or selected bitmap)
};
bool deviceContextInfo(HDC dc, DeviceContextInfo* out);
} // namespace platform::ui
