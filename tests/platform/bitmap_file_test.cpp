// Bitmaps loaded from resources stay in their BMP files until something draws into them: copies
// from them give the decoded pixels at every depth, offset and clip, from rows decoded once, on
// the first copy; drawing into one decodes it for good and leaves other handles of the same
// resource alone.
#include "platform/instance.h"
#include "platform/paint.h"
#include "platform/resource.h"
#include "platform/ui/bmp.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/gdi_table.h"
#include "tests/platform/bmp_bytes.h"
#include "tests/platform/ui_test_support.h"
#include "tests/support/decode_bmp.h"
#include <string>

using namespace uitest;

namespace {

// The palette of the files below: entry i is 0x00RRGGBB.
uint32_t paletteEntry(uint32_t i) {
    return (i * 0x3B1F7u) & 0xFFFFFFu;
}
COLORREF asColorRef(uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// A BMP file of `width` x `height` (negative: top-down) whose pixel (x, y) has palette index or
// colour `value(x, y)`; rows padded as the format wants.
template <typename Value>
std::vector<unsigned char> bmp(int32_t width, int32_t height, uint16_t bits, Value value) {
    std::vector<uint32_t> palette;
    if (bits <= 8)
        for (uint32_t i = 0; i < (1u << bits); ++i)
            palette.push_back(paletteEntry(i));
    const int32_t rows = height < 0 ? -height : height;
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    std::vector<unsigned char> pixels(stride * static_cast<std::size_t>(rows), 0);
    for (int32_t y = 0; y < rows; ++y) {
        const int32_t stored = height < 0 ? y : rows - 1 - y;
        unsigned char* row = pixels.data() + stride * static_cast<std::size_t>(stored);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t v = value(x, y);
            const auto ux = static_cast<std::size_t>(x);
            switch (bits) {
            case 1:
                row[ux / 8] |= static_cast<unsigned char>((v & 1u) << (7 - ux % 8));
                break;
            case 4:
                row[ux / 2] |= static_cast<unsigned char>(ux % 2 == 0 ? (v & 0xFu) << 4 : v & 0xFu);
                break;
            case 8:
                row[ux] = static_cast<unsigned char>(v);
                break;
            default:
                for (uint16_t k = 0; k < bits / 8; ++k)
                    row[ux * (bits / 8) + k] = static_cast<unsigned char>(v >> (8 * k));
            }
        }
    }
    return bmptest::bmpFile(width, height, bits, palette, pixels);
}

class HeldBitmaps : public WindowTest {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::startToolkit());
        registerRecordingClass("BFTEST");
    }
    // A window whose client area is 120 x 100 (a pop-up has no frame).
    HWND window() {
        const HWND w = make("BFTEST", WS_POPUP, 0, 0, 120, 100);
        RECT client{};
        GetClientRect(w, &client);
        EXPECT_EQ(client.right, 120);
        EXPECT_EQ(client.bottom, 100);
        ShowWindow(w, SW_SHOWNORMAL);
        return w;
    }
    static COLORREF shown(HWND w, int16_t x, int16_t y) {
        COLORREF c = 0xFFFFFFFF;
        EXPECT_TRUE(platform::clientPixel(w, x, y, &c));
        return c;
    }
    // Fills the client with white, so that what a copy missed shows.
    static void whiten(HWND w) {
        static const auto white = bmp(120, 100, 24, [](int, int) { return 0xFFFFFFu; });
        platform::registerBitmap("BF WHITE", white);
        const HBITMAP b = LoadBitmap(1, "BF WHITE");
        const HDC dc = GetDC(w);
        const HDC memory = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(memory, b);
        BitBlt(dc, 0, 0, 120, 100, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        ReleaseDC(w, dc);
        DeleteObject(b);
    }
};

TEST_F(HeldBitmaps, CopiesFromTheFileGiveTheDecodedPixelsAtEveryDepthOffsetAndClip) {
    using Pattern = uint32_t (*)(int, int);
    const Pattern pattern = [](int x, int y) { return static_cast<uint32_t>(x * 7 + y * 13); };
    // Bands nine pixels wide that step every five rows: runs of one index, as in a drawing.
    const Pattern bands = [](int x, int y) { return static_cast<uint32_t>(x / 9 + y / 5); };
    auto colour = [](int x, int y) { return static_cast<uint32_t>(x * 0x10203 + y * 0x30507); };
    struct Case {
        const char* name;
        std::vector<unsigned char> file;
        uint32_t indexMask; // 0: the pixels are colours
        Pattern indices;
    };
    const Case cases[] = {
        {"1-bit bottom-up", bmp(19, 7, 1, pattern), 1, pattern},
        {"4-bit bottom-up", bmp(13, 9, 4, pattern), 0xF, pattern},
        {"4-bit top-down", bmp(13, -9, 4, pattern), 0xF, pattern},
        {"8-bit", bmp(11, 6, 8, pattern), 0xFF, pattern},
        // Large enough to be held a byte a pixel.
        {"large 1-bit", bmp(190, 180, 1, pattern), 1, pattern},
        {"large 4-bit top-down", bmp(190, -180, 4, pattern), 0xF, pattern},
        {"large 8-bit", bmp(190, 180, 8, pattern), 0xFF, pattern},
        // Large and held as runs.
        {"large 4-bit in runs", bmp(190, 180, 4, bands), 0xF, bands},
        {"large 8-bit top-down in runs", bmp(190, -180, 8, bands), 0xFF, bands},
        {"24-bit", bmp(9, 5, 24, colour), 0, pattern},
        {"32-bit top-down", bmp(9, -5, 32, colour), 0, pattern},
    };
    struct Blit {
        int16_t x, y, width, height, sourceX, sourceY;
    };
    const Blit blits[] = {
        {0, 0, 40, 40, 0, 0},     // the whole picture, clipped by its own size
        {30, 20, 4, 3, 2, 1},     // a part from inside
        {-3, -2, 8, 8, 0, 0},     // starting outside the window
        {110, 95, 20, 20, 1, 1},  // running out of the window
        {50, 50, 10, 10, -2, -3}, // starting outside the picture
    };
    const HWND w = window();
    for (const Case& c : cases) {
        platform::registerBitmap("BF CASE", c.file);
        const auto decoded = testing_support::decodeBmp(c.file);
        ASSERT_TRUE(decoded) << c.name;
        const HBITMAP picture = LoadBitmap(1, "BF CASE");
        ASSERT_NE(picture, 0) << c.name;
        EXPECT_FALSE(platform::ui::pictureRowsDecoded(picture)) << c.name;
        for (const Blit& b : blits) {
            whiten(w);
            const HDC dc = GetDC(w);
            const HDC memory = CreateCompatibleDC(dc);
            const HGDIOBJ old = SelectObject(memory, picture);
            ASSERT_TRUE(
                BitBlt(dc, b.x, b.y, b.width, b.height, memory, b.sourceX, b.sourceY, SRCCOPY));
            EXPECT_EQ(GetPixel(memory, 1, 2), platform::ui::toColorRef(decoded->at(1, 2)))
                << c.name;
            EXPECT_EQ(GetPixel(memory, decoded->width, 0), 0xFFFFFFFFu) << c.name;
            SelectObject(memory, old);
            DeleteDC(memory);
            ReleaseDC(w, dc);
            for (int16_t y = 0; y < 100; ++y) {
                for (int16_t x = 0; x < 120; ++x) {
                    const int sx = x - b.x + b.sourceX, sy = y - b.y + b.sourceY;
                    const bool inside = x >= b.x && y >= b.y && x < b.x + b.width &&
                                        y < b.y + b.height && decoded->contains(sx, sy);
                    const uint32_t rgb = c.indexMask ? paletteEntry(c.indices(sx, sy) & c.indexMask)
                                                     : colour(sx, sy) & 0xFFFFFFu;
                    const COLORREF want = inside ? asColorRef(rgb) : RGB(255, 255, 255);
                    ASSERT_EQ(shown(w, x, y), want)
                        << c.name << " at " << x << "," << y << " blit at " << b.x << "," << b.y;
                }
            }
        }
        // Copying from it decoded its rows, not the bitmap: it is still held as its file.
        EXPECT_NE(platform::ui::bitmapFile(picture), nullptr) << c.name;
        EXPECT_TRUE(platform::ui::pictureRowsDecoded(picture)) << c.name;
        EXPECT_TRUE(DeleteObject(picture));
    }
}

TEST_F(HeldBitmaps, APictureCopiedAgainAndAgainIsDecodedOnce) {
    enum class Held { whole, byteAPixel, runs };
    struct Case {
        const char* name;
        int16_t width, height;
        int stripeWidth;
        Held held;
    };
    const Case cases[] = {{"a button's face", 16, 8, 1, Held::whole},
                          {"a large picture", 200, 200, 1, Held::byteAPixel},
                          {"a large drawing", 200, 200, 8, Held::runs}};
    const HWND w = window();
    for (const Case& c : cases) {
        const int stripe = c.stripeWidth;
        const auto stripes = bmp(c.width, c.height, 4, [stripe](int x, int) {
            return static_cast<uint32_t>(x / stripe % 16);
        });
        platform::registerBitmap("BF STRIPES", stripes);
        const HBITMAP picture = LoadBitmap(1, "BF STRIPES");
        const HBITMAP other = LoadBitmap(1, "BF STRIPES");
        const void* decodedRows = nullptr;
        for (int copy = 0; copy < 3; ++copy) {
            const HDC dc = GetDC(w);
            const HDC memory = CreateCompatibleDC(dc);
            const HGDIOBJ old = SelectObject(memory, picture);
            ASSERT_TRUE(BitBlt(dc, static_cast<int16_t>(copy), 0, 16, 8, memory, 0, 0, SRCCOPY));
            SelectObject(memory, old);
            DeleteDC(memory);
            ReleaseDC(w, dc);
            const platform::ui::PictureRows* rows = platform::ui::pictureRows(picture);
            ASSERT_NE(rows, nullptr) << c.name;
            const std::size_t pixels = static_cast<std::size_t>(c.width) * c.height;
            EXPECT_EQ(rows->indices.size(), c.held == Held::byteAPixel ? pixels : 0u) << c.name;
            EXPECT_EQ(rows->pixels.pixels.size(), c.held == Held::whole ? pixels : 0u) << c.name;
            // A run for each stripe of each row, and less room than a byte a pixel.
            EXPECT_EQ(rows->runs.size(), c.held == Held::runs ? pixels / 8 : 0u) << c.name;
            EXPECT_LT(rows->runs.size() * sizeof(platform::ui::IndexRun), pixels) << c.name;
            // Made at the first copy, and the same rows after it.
            const void* now =
                c.held == Held::byteAPixel ? static_cast<const void*>(rows->indices.data())
                : c.held == Held::runs     ? static_cast<const void*>(rows->runs.data())
                                           : static_cast<const void*>(rows->pixels.pixels.data());
            if (copy == 0)
                decodedRows = now;
            EXPECT_EQ(now, decodedRows) << c.name << " " << copy;
            EXPECT_EQ(shown(w, static_cast<int16_t>(copy + 12), 3),
                      asColorRef(paletteEntry(static_cast<uint32_t>(12 / stripe % 16))))
                << c.name;
        }
        EXPECT_FALSE(platform::ui::pictureRowsDecoded(other)) << c.name; // each decodes its own
        EXPECT_TRUE(DeleteObject(picture));
        EXPECT_TRUE(DeleteObject(other));
    }
}

TEST_F(HeldBitmaps, DrawingIntoOneDecodesItAndLeavesTheOthersAlone) {
    static const auto grey = bmp(8, 8, 4, [](int, int) { return 7u; });
    static const auto dots =
        bmp(2, 2, 24, [](int x, int) { return x == 0 ? 0xFF0000u : 0x0000FFu; });
    platform::registerBitmap("BF GREY", grey);
    platform::registerBitmap("BF DOTS", dots);
    const HBITMAP drawn = LoadBitmap(1, "BF GREY");
    const HBITMAP untouched = LoadBitmap(1, "BF GREY");
    const HBITMAP pen = LoadBitmap(1, "BF DOTS");
    const HWND w = window();
    const HDC dc = GetDC(w);
    const HDC target = CreateCompatibleDC(dc);
    const HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ oldTarget = SelectObject(target, drawn);
    const HGDIOBJ oldSource = SelectObject(source, pen);
    const COLORREF before = GetPixel(target, 3, 3);
    ASSERT_TRUE(BitBlt(target, 3, 3, 2, 2, source, 0, 0, SRCCOPY));
    EXPECT_EQ(platform::ui::bitmapFile(drawn), nullptr); // decoded for good
    EXPECT_EQ(GetPixel(target, 3, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(target, 4, 4), RGB(0, 0, 255));
    // Overlapping copy inside the now decoded bitmap.
    ASSERT_TRUE(BitBlt(target, 4, 3, 2, 2, target, 3, 3, SRCCOPY));
    EXPECT_EQ(GetPixel(target, 4, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(target, 5, 3), RGB(0, 0, 255));
    ASSERT_TRUE(BitBlt(dc, 0, 0, 8, 8, target, 0, 0, SRCCOPY));
    EXPECT_EQ(shown(w, 3, 3), RGB(255, 0, 0));
    EXPECT_EQ(shown(w, 0, 0), before);
    SelectObject(target, untouched);
    EXPECT_EQ(GetPixel(target, 3, 3), before);
    EXPECT_NE(platform::ui::bitmapFile(untouched), nullptr);
    SelectObject(target, oldTarget);
    SelectObject(source, oldSource);
    DeleteDC(target);
    DeleteDC(source);
    ReleaseDC(w, dc);
    for (HBITMAP b : {drawn, untouched, pen})
        EXPECT_TRUE(DeleteObject(b));
}

TEST_F(HeldBitmaps, AFileCutShortIsRefusedAtLoading) {
    static auto cut = bmp(8, 8, 8, [](int x, int) { return static_cast<uint32_t>(x); });
    cut.erase(cut.end() - 3, cut.end());
    platform::registerBitmap("BF CUT", cut);
    EXPECT_EQ(LoadBitmap(1, "BF CUT"), 0);
}

} // namespace
