#pragma once
// The object table behind GDI handles (private to GDI).
#include "platform/ui/bmp.h"
#include "platform/ui/gdi_objects.h"
#include <array>
#include <optional>
#include <span>
#include <variant>
#include <vector>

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
// A stretch of one palette index in a row of a picture, up to the next run's start or the row's
// end.
struct IndexRun {
    int16_t start;
    uint8_t index;
};
// The rows of a picture held as its file, decoded once for copying from: for a large picture of
// 8 bits a pixel or fewer its runs of one palette index where they take less room than a byte a
// pixel (as in a drawn picture, where a copy of a run is a fill), else one palette index a byte
// (a quarter of the pixels' size); for a small one the pixels themselves.
struct PictureRows {
    int16_t width = 0;
    int16_t height = 0;
    std::vector<IndexRun> runs;   // row after row from the top; empty when not held as runs
    std::vector<uint32_t> rowRun; // the first run of each row, and one past the last row's last
    std::vector<uint8_t> indices; // width x height, top row first; empty when not held so
    std::array<uint32_t, 256> palette{};
    Image pixels;
    bool byRuns() const { return !runs.empty(); }
    bool indexed() const { return byRuns() || !indices.empty(); }
};
// A bitmap loaded from a resource and not drawn into: its pixels stay in the BMP file until
// something draws into it (bitmapImage then decodes it into an Image for good); its rows are
// decoded on the first copy from it and kept for the copies after.
struct BitmapFile {
    BmpView view;
    std::optional<PictureRows> rows;
};
using GdiObject = std::variant<Brush, FontSpec, Image, IconRef, CursorRef, BitmapFile>;

struct GdiEntry {
    GdiObject object;
    bool stock = false;
};

// The rows of a bitmap still held as its file, decoded on the first call; nullptr for any other
// handle.
const PictureRows* pictureRows(HBITMAP bitmap);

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
