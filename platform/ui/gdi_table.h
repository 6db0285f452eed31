#pragma once
// The object table behind GDI handles (private to GDI).
#include "platform/ui/bmp.h"
#include "platform/ui/gdi_objects.h"
#include <span>
#include <variant>

namespace platform::ui {

struct Brush {
    COLORREF colour;
};
struct IconRef {
    std::span<const unsigned char> bytes;
};
struct CursorRef {
    uint16_t id;
};
// A bitmap loaded from a resource and not drawn into: its pixels stay in the BMP file until
// something draws into it (bitmapImage then decodes it into an Image for good).
struct BitmapFile {
    BmpView view;
};
using GdiObject = std::variant<Brush, FontSpec, Image, IconRef, CursorRef, BitmapFile>;

struct GdiEntry {
    GdiObject object;
    bool stock = false;
};

// Adds an object; 0 when the table is full.
HGDIOBJ addObject(GdiObject object, bool stock = false);
GdiEntry* findObject(HGDIOBJ handle);
void removeObject(HGDIOBJ handle);
// The stock objects: the system font, the 1 x 1 bitmap a new memory context holds.
HFONT stockFont();
HBITMAP stockBitmap();
// Whether some device context has the object selected (it must not be deleted then).
bool selectedSomewhere(HGDIOBJ handle);

} // namespace platform::ui
