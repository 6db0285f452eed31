// Device contexts over images: window contexts draw into the client image (and the backend
// presents what changed), memory contexts into the bitmap selected.
#include "platform/paint.h"
#include "platform/handle_table.h"
#include "platform/ui/backend.h"
#include "platform/ui/bmp.h"
#include "platform/ui/device_context.h"
#include "platform/ui/gdi_table.h"
#include "platform/ui/window_table.h"
#include <algorithm>
#include <array>
#include <string_view>

namespace platform::ui {

namespace {
// Up to 255 device contexts at once; a paint takes two or three, for a moment.
using DcTable = platform::HandleTable<DeviceContext, 8>;
DcTable& dcs() {
    static DcTable t;
    return t;
}

HDC addDc(DeviceContext dc) {
    return dcs().add(dc);
}

void presentArea(const DeviceContext& dc, RECT area) {
    if (!dc.window)
        return;
    Window* w = findWindow(dc.window);
    if (!w)
        return;
    area.left = std::max<int16_t>(area.left, 0);
    area.top = std::max<int16_t>(area.top, 0);
    area.right = std::min<int16_t>(area.right, w->client.width);
    area.bottom = std::min<int16_t>(area.bottom, w->client.height);
    if (area.left < area.right && area.top < area.bottom)
        backend().present(*w, area);
}

// `count` pixels of row `y` of a picture held as runs, from column `x` on: each run a fill.
void copyRuns(const PictureRows& picture, const std::array<uint32_t, 256>& palette, int y, int x,
              int count, uint32_t* out) {
    const IndexRun* first = picture.runs.data() + picture.rowRun[static_cast<std::size_t>(y)];
    const IndexRun* last = picture.runs.data() + picture.rowRun[static_cast<std::size_t>(y) + 1];
    // The run holding x: the last to start at or before it (a row's first run starts at 0).
    const IndexRun* run =
        std::upper_bound(first, last, x, [](int at, const IndexRun& r) { return at < r.start; }) -
        1;
    for (const int end = x + count; x < end; ++run) {
        const int runEnd = run + 1 < last ? run[1].start : picture.width;
        const int stop = std::min(runEnd, end);
        out = std::fill_n(out, stop - x, palette[run->index]);
        x = stop;
    }
}

COLORREF classBackground(const Window& w) {
    // Only the stock white brush is known; other brushes leave the image as it is.
    const WindowClass* c = findClass(w.className);
    if (!c || c->background == 0)
        return 0xFFFFFFFFu;
    const GdiEntry* e = findObject(c->background);
    const Brush* b = e ? std::get_if<Brush>(&e->object) : nullptr;
    return b ? b->colour : 0xFFFFFFFFu;
}
} // namespace

DeviceContext* findDc(HDC dc) {
    return dcs().find(dc);
}

Image* targetOf(const DeviceContext& dc) {
    if (dc.window) {
        Window* w = findWindow(dc.window);
        return w ? &w->client : nullptr;
    }
    return bitmapImage(dc.bitmap);
}

bool selectedSomewhere(HGDIOBJ handle) {
    bool found = false;
    dcs().forEach([&](HDC, const DeviceContext& dc) {
        found = found || dc.bitmap == handle || dc.font == handle;
    });
    return found;
}

} // namespace platform::ui

using namespace platform::ui;

HDC GetDC(HWND window) {
    if (!findWindow(window))
        return 0;
    return addDc(DeviceContext{window, 0, stockFont()});
}

int16_t ReleaseDC(HWND, HDC dc) {
    return dcs().remove(dc) ? 1 : 0;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    Window* w = findWindow(window);
    if (!w || !paint)
        return 0;
    paint->rcPaint = w->invalid ? w->invalidRect : RECT{0, 0, 0, 0};
    paint->fErase = FALSE;
    if (w->invalid && w->erase) {
        const COLORREF ground = classBackground(*w);
        if (ground != 0xFFFFFFFFu) {
            const RECT& r = w->invalidRect;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    if (w->client.contains(x, y))
                        w->client.at(x, y) = toPixel(ground);
        }
    }
    w->invalid = false;
    w->erase = false;
    paint->hdc = addDc(DeviceContext{window, 0, stockFont()});
    return paint->hdc;
}

void EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (!paint)
        return;
    if (Window* w = findWindow(window))
        backend().present(*w, RECT{0, 0, w->client.width, w->client.height});
    dcs().remove(paint->hdc);
}

HDC CreateCompatibleDC(HDC) {
    return addDc(DeviceContext{0, stockBitmap(), stockFont()});
}

BOOL DeleteDC(HDC dc) {
    return dcs().remove(dc) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DeviceContext* d = findDc(dc);
    GdiEntry* e = findObject(object);
    if (!d || !e)
        return 0;
    HGDIOBJ old = 0;
    if (std::holds_alternative<Image>(e->object) || std::holds_alternative<BitmapFile>(e->object)) {
        if (d->window)
            return 0; // a window context draws into its window only
        old = d->bitmap;
        d->bitmap = object;
    } else if (std::holds_alternative<FontSpec>(e->object)) {
        old = d->font;
        d->font = object;
    } else if (std::holds_alternative<Brush>(e->object)) {
        old = GetStockObject(WHITE_BRUSH);
    }
    return old;
}

BOOL BitBlt(HDC dest, int16_t x, int16_t y, int16_t width, int16_t height, HDC source,
            int16_t sourceX, int16_t sourceY, DWORD rop) {
    DeviceContext* d = findDc(dest);
    DeviceContext* s = findDc(source);
    if (!d || !s || rop != SRCCOPY)
        return FALSE;
    Image* to = targetOf(*d);
    // A bitmap still held as its file is copied from its rows, decoded on its first copy.
    const PictureRows* picture = s->window ? nullptr : pictureRows(s->bitmap);
    const bool indexed = picture && picture->indexed();
    const Image* from = picture ? (indexed ? nullptr : &picture->pixels) : targetOf(*s);
    if (!to || (!from && !indexed))
        return FALSE;
    // A blit inside one image goes through a copy, so that overlapping areas stay right.
    Image buffer;
    if (from == to)
        buffer = *from;
    const Image* copy = from == to ? &buffer : from;
    const int sourceWidth = indexed ? picture->width : copy->width;
    const int sourceHeight = indexed ? picture->height : copy->height;
    // A copy of the palette of its own, which the stores below cannot touch: the loop keeps it
    // in place of reading it anew after every pixel.
    std::array<uint32_t, 256> palette{};
    if (indexed)
        palette = picture->palette;
    // Clip the rectangle to both images, then copy row by row.
    int sx = sourceX, sy = sourceY, dx = x, dy = y, w = width, h = height;
    auto clipStart = [](int& a, int& b, int& length) {
        const int cut = std::max({0, -a, -b});
        a += cut;
        b += cut;
        length -= cut;
    };
    clipStart(sx, dx, w);
    clipStart(sy, dy, h);
    w = std::min({w, sourceWidth - sx, to->width - dx});
    h = std::min({h, sourceHeight - sy, to->height - dy});
    for (int row = 0; w > 0 && row < h; ++row) {
        uint32_t* to_row =
            to->pixels.data() + (static_cast<std::ptrdiff_t>(dy + row) * to->width + dx);
        if (indexed && picture->byRuns()) {
            copyRuns(*picture, palette, sy + row, sx, w, to_row);
            continue;
        }
        if (indexed) {
            const uint8_t* in = picture->indices.data() +
                                (static_cast<std::ptrdiff_t>(sy + row) * picture->width + sx);
            for (int i = 0; i < w; ++i)
                to_row[i] = palette[in[i]];
            continue;
        }
        const uint32_t* from_row =
            copy->pixels.data() + (static_cast<std::ptrdiff_t>(sy + row) * copy->width + sx);
        std::copy(from_row, from_row + w, to_row);
    }
    presentArea(*d, RECT{x, y, static_cast<int16_t>(x + width), static_cast<int16_t>(y + height)});
    return TRUE;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    DeviceContext* d = findDc(dc);
    if (!d)
        return 0;
    const COLORREF old = d->text;
    d->text = color & 0xFFFFFFu;
    return old;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
    DeviceContext* d = findDc(dc);
    if (!d)
        return 0;
    const COLORREF old = d->background;
    d->background = color & 0xFFFFFFu;
    return old;
}

BOOL TextOut(HDC dc, int16_t x, int16_t y, const char* text, int16_t count) {
    DeviceContext* d = findDc(dc);
    if (!d || !text || count < 0)
        return FALSE;
    Image* to = targetOf(*d);
    if (!to)
        return FALSE;
    const FontSpec* font = fontSpec(d->font);
    const RECT drawn = backend().drawText(*to, font ? *font : systemFont(), x, y,
                                          std::string_view(text, static_cast<size_t>(count)),
                                          d->text, d->background);
    presentArea(*d, drawn);
    return TRUE;
}
