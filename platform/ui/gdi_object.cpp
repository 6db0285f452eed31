// GDI objects: bitmaps, fonts, brushes, icons and cursors behind handles.
#include "platform/handle_table.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "platform/ui/bmp.h"
#include "platform/ui/gdi_table.h"
#include <map>

namespace platform::ui {

namespace {
// Up to 1,023 objects at once: the program holds a font and seven bitmaps, the layer a few
// stock objects and the icons.
using ObjectTable = platform::HandleTable<GdiEntry, 10>;
ObjectTable& table() {
    static ObjectTable t;
    return t;
}
} // namespace

HGDIOBJ addObject(GdiObject object, bool stock) {
    return table().add(GdiEntry{std::move(object), stock});
}

GdiEntry* findObject(HGDIOBJ handle) {
    return table().find(handle);
}

void removeObject(HGDIOBJ handle) {
    table().remove(handle);
}

const FontSpec& systemFont() {
    static const FontSpec font{16, 0, 700, false, false, "System"};
    return font;
}

HFONT stockFont() {
    static const HFONT h = addObject(systemFont(), true);
    return h;
}

HBITMAP stockBitmap() {
    static const HBITMAP h = addObject(Image(1, 1, 0xFF000000u), true);
    return h;
}

Image* bitmapImage(HBITMAP bitmap) {
    GdiEntry* e = findObject(bitmap);
    if (!e)
        return nullptr;
    if (const auto* file = std::get_if<BitmapFile>(&e->object)) {
        const BmpView view = file->view;
        Image image(view.width, view.height);
        for (int y = 0; y < view.height; ++y)
            readBmpRow(view, y, 0, view.width,
                       image.pixels.data() +
                           static_cast<std::size_t>(y) * static_cast<std::size_t>(view.width));
        e->object = std::move(image);
    }
    return std::get_if<Image>(&e->object);
}

namespace {
// The picture's rows as runs of one index, unless they come to a byte a pixel or more.
bool readIndexRuns(const BmpView& view, std::size_t pixels, PictureRows* rows) {
    const std::size_t room = pixels / sizeof(IndexRun);
    std::vector<uint8_t> row(static_cast<std::size_t>(view.width));
    rows->rowRun.reserve(static_cast<std::size_t>(view.height) + 1);
    for (int y = 0; y < view.height; ++y) {
        readBmpIndices(view, y, row.data());
        rows->rowRun.push_back(static_cast<uint32_t>(rows->runs.size()));
        for (int x = 0; x < view.width; ++x) {
            if (x == 0 || row[static_cast<std::size_t>(x)] != rows->runs.back().index)
                rows->runs.push_back(
                    IndexRun{static_cast<int16_t>(x), row[static_cast<std::size_t>(x)]});
        }
        if (rows->runs.size() + rows->rowRun.size() >= room) {
            rows->runs = {};
            rows->rowRun = {};
            return false;
        }
    }
    rows->rowRun.push_back(static_cast<uint32_t>(rows->runs.size()));
    rows->runs.shrink_to_fit();
    return true;
}
} // namespace

const PictureRows* pictureRows(HBITMAP bitmap) {
    GdiEntry* e = findObject(bitmap);
    auto* file = e ? std::get_if<BitmapFile>(&e->object) : nullptr;
    if (!file)
        return nullptr;
    if (!file->rows) {
        const BmpView& view = file->view;
        PictureRows rows;
        rows.width = view.width;
        rows.height = view.height;
        const auto width = static_cast<std::size_t>(view.width);
        // A small picture (a button's face) is copied from most often, and its pixels cost
        // little: it is decoded whole. A large one (the main picture) keeps its runs of one
        // index, or a byte a pixel where those would take more room.
        constexpr std::size_t kWholeUpTo = 32768;
        const std::size_t pixels = width * static_cast<std::size_t>(view.height);
        if (view.bits <= 8 && pixels > kWholeUpTo) {
            rows.palette = bmpPalette(view);
            if (!readIndexRuns(view, pixels, &rows)) {
                rows.indices.resize(pixels);
                for (int y = 0; y < view.height; ++y)
                    readBmpIndices(view, y,
                                   rows.indices.data() + static_cast<std::size_t>(y) * width);
            }
        } else {
            rows.pixels = Image(view.width, view.height);
            for (int y = 0; y < view.height; ++y)
                readBmpRow(view, y, 0, view.width,
                           rows.pixels.pixels.data() + static_cast<std::size_t>(y) * width);
        }
        file->rows = std::move(rows);
    }
    return &*file->rows;
}

const FontSpec* fontSpec(HFONT font) {
    GdiEntry* e = findObject(font);
    return e ? std::get_if<FontSpec>(&e->object) : nullptr;
}

std::span<const unsigned char> iconBytes(HICON icon) {
    GdiEntry* e = findObject(icon);
    const IconRef* r = e ? std::get_if<IconRef>(&e->object) : nullptr;
    return r ? r->bytes : std::span<const unsigned char>{};
}

} // namespace platform::ui

using namespace platform::ui;

HGDIOBJ GetStockObject(int16_t index) {
    static std::map<int16_t, HGDIOBJ> made;
    auto it = made.find(index);
    if (it != made.end())
        return it->second;
    HGDIOBJ h = 0;
    if (index == WHITE_BRUSH)
        h = addObject(Brush{RGB(255, 255, 255)}, true);
    if (h)
        made.emplace(index, h);
    return h;
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiEntry* e = findObject(object);
    if (!e)
        return FALSE;
    if (e->stock)
        return TRUE;
    if (selectedSomewhere(object))
        return FALSE;
    removeObject(object);
    return TRUE;
}

HBITMAP LoadBitmap(HINSTANCE, const char* name) {
    if (!name)
        return 0;
    // Held as the file: the pictures are only copied from, and their rows are decoded on the
    // first copy, a byte a pixel (a pressed button's picture may never be needed at all).
    const auto view = viewBmp(platform::findBitmap(name));
    return view ? addObject(BitmapFile{*view, std::nullopt}) : 0;
}

HICON LoadIcon(HINSTANCE instance, const char* name) {
    if (instance == 0 || !name) {
        static const HICON stock = addObject(IconRef{}, true);
        return stock;
    }
    const auto bytes = platform::findIcon(name);
    if (bytes.empty())
        return 0;
    static std::map<const unsigned char*, HICON> loaded; // one handle per icon resource
    auto it = loaded.find(bytes.data());
    if (it != loaded.end())
        return it->second;
    const HICON h = addObject(IconRef{bytes}, true);
    loaded.emplace(bytes.data(), h);
    return h;
}

HCURSOR LoadCursor(HINSTANCE, uint16_t id) {
    static std::map<uint16_t, HCURSOR> loaded;
    auto it = loaded.find(id);
    if (it != loaded.end())
        return it->second;
    const HCURSOR h = addObject(CursorRef{id}, true);
    loaded.emplace(id, h);
    return h;
}

HFONT CreateFont(int16_t height, int16_t width, int16_t, int16_t, int16_t weight, BYTE italic,
                 BYTE underline, BYTE, BYTE, BYTE, BYTE, BYTE, BYTE, const char* face) {
    FontSpec font;
    font.height = height;
    font.width = width;
    font.weight = weight == 0 ? FW_NORMAL : weight;
    font.italic = italic != 0;
    font.underline = underline != 0;
    font.face = face ? face : "";
    return addObject(std::move(font));
}
