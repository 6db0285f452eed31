// GDI over images: BMP decoding, bitmaps blitted through memory contexts, text in opaque cells
// with the password font, drawing that stays on screen, and window images saved as PNG.
#include "platform/instance.h"
#include "platform/paint.h"
#include "platform/qt/native_window.h"
#include "platform/resource.h"
#include "platform/ui/bmp.h"
#include "tests/platform/bmp_bytes.h"
#include "tests/platform/ui_test_support.h"
#include "tests/support/decode_bmp.h"
#include <QFontInfo>
#include <QImage>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

using namespace uitest;
using testing_support::decodeBmp;

namespace {
constexpr DWORD mainStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr COLORREF grey = RGB(192, 192, 192);

// Rows are the file's raw bytes, padding included, so a case spells out just what the decoder
// reads. A negative height stores the top row first.
std::vector<unsigned char> bmp(int32_t width, int32_t height, uint16_t bits,
                               const std::vector<uint32_t>& palette,
                               const std::vector<unsigned char>& rows, uint32_t compression = 0) {
    return bmptest::bmpFile(width, height, bits, palette, rows, compression);
}

// Decoded pixels are 0xAARRGGBB with full alpha, while the palettes below are plain 0xRRGGBB. The
// decoder must add the alpha, or no pixel compares equal.
constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, K = 0xFF000000, W = 0xFFFFFFFF;

struct DecodeCase {
    const char* name;
    std::vector<unsigned char> file;
    std::vector<uint32_t> pixels; // top row first; empty: must be refused
    int16_t width, height;
};

// Each case pairs a file with the pixels it must give. In the 4-bit one the first row's bytes 0x12
// 0x30 hold the palette indexes 1, 2, 3, which are red, green and blue and form the bottom row;
// 0x44 0x00 gives 4, 4, 0, the white, white, black on top. In the 1-bit one 0xA0 is 10100000,
// eight pixels, and the top bit of 0x80 is the ninth. The short file has 3 bytes where four rows
// of four need 16.
std::vector<DecodeCase> decodeCases() {
    const std::vector<uint32_t> pal = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    std::vector<DecodeCase> cases = {
        // 4 bits, bottom-up: the last row in the file is the top row.
        {"4-bit bottom-up",
         bmp(3, 2, 4, pal, {0x12, 0x30, 0, 0, 0x44, 0x00, 0, 0}),
         {W, W, K, R, G, B},
         3,
         2},
        {"8-bit top-down", bmp(2, -2, 8, pal, {1, 2, 0, 0, 3, 4, 0, 0}), {R, G, B, W}, 2, 2},
        // 24 bits: blue, green, red bytes; rows padded to four bytes.
        {"24-bit padded", bmp(1, 2, 24, {}, {0, 0, 0xFF, 0, 0, 0xFF, 0, 0}), {G, R}, 1, 2},
        {"1-bit",
         bmp(9, 1, 1, {0x000000, 0xFFFFFF}, {0xA0, 0x80, 0, 0}),
         {W, K, W, K, K, K, K, K, W},
         9,
         1},
        {"rows cut short", bmp(4, 4, 8, pal, {1, 2, 3}), {}, 0, 0},
        {"compressed", bmp(2, 1, 8, pal, {1, 2, 0, 0}, 1), {}, 0, 0},
        {"taller than any picture, top-down", bmp(1, -32768, 8, pal, {1, 0, 0, 0}), {}, 0, 0},
        {"the most negative height", bmp(1, INT32_MIN, 8, pal, {1, 0, 0, 0}), {}, 0, 0},
        {"not a bitmap", {'P', 'K', 3, 4}, {}, 0, 0},
    };
    auto truncatedHeader = bmp(2, 1, 8, pal, {1, 2, 0, 0});
    // A BMP's file header takes 14 bytes and its info header 40, so a cut at 30 falls inside the
    // info header, before the palette and the rows.
    truncatedHeader.resize(30);
    cases.push_back({"header cut short", truncatedHeader, {}, 0, 0});
    return cases;
}

TEST(Bitmaps, DecodeTheDepthsAndRefuseBrokenFiles) {
    for (const DecodeCase& c : decodeCases()) {
        const auto image = decodeBmp(c.file);
        // A refused file has no image to compare, so the case ends here. For the others
        // ASSERT_TRUE guards the dereferences below; its failure ends the whole test, and later
        // cases do not run.
        if (c.pixels.empty()) {
            EXPECT_FALSE(image) << c.name;
            continue;
        }
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->width, c.width) << c.name;
        EXPECT_EQ(image->height, c.height) << c.name;
        EXPECT_EQ(image->pixels, c.pixels) << c.name;
    }
}

// Reads a bitmap from the source tree, or from below the working directory when the variable is
// not set. A file that cannot be opened gives an empty vector and no error here, so a wrong
// directory shows up only as a failed decode in the caller.
std::vector<unsigned char> resourceFile(const char* name) {
    const char* source = std::getenv("QUORREL_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/resources/bitmaps/" + name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
std::vector<unsigned char> mainPicture() {
    return resourceFile("main.bmp");
}

TEST(Bitmaps, TheProgramsIconDecodesWithItsMask) {
    const auto image = platform::ui::decodeIco(resourceFile("tarvelin.ico"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 32);
    EXPECT_EQ(image->height, 32);
    EXPECT_FALSE(platform::ui::decodeIco(mainPicture())); // a BMP is no icon
}

TEST(Bitmaps, TheProgramsMainPictureDecodes) {
    const auto image = decodeBmp(mainPicture());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 458);
    EXPECT_EQ(image->height, 250);
    EXPECT_EQ(image->at(0, 0), platform::ui::toPixel(grey)); // the light grey ground
}

// Fixture for the drawing tests. The classes, the icon and the small bitmap are registered once
// for the suite, and each test makes its own windows.
class Painting : public WindowTest {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::startToolkit());
        registerRecordingClass("PTEST");
        // Static, like the picture below, so that the bytes outlive this function and are still
        // there when later tests load the resources by name. The icon must be registered before
        // LoadIcon asks for it.
        static const auto icon = resourceFile("tarvelin.ico");
        platform::registerIcon("PTEST", icon);
        WNDCLASS wc{};
        wc.lpfnWndProc = recordingProc;
        wc.hIcon = LoadIcon(1, "PTEST");
        wc.lpszClassName = "PTEST ICON";
        RegisterClass(&wc);
        // Two by two pixels, all different, so that a shifted or flipped copy shows: red and green
        // on top, blue and black below.
        static const auto picture =
            bmp(2, -2, 8, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF}, {1, 2, 0, 0, 3, 0, 0, 0});
        platform::registerBitmap("PICTURE", picture);
    }
    // Shows a window whose client area is 458 x 269. UpdateWindow has the pending WM_PAINT handled
    // at once, so the first paint is over before a test draws and cannot wipe out what it drew.
    HWND mainLike() {
        const HWND w = make("PTEST", mainStyle, 0, 0, 459, 290);
        ShowWindow(w, SW_SHOWNORMAL);
        UpdateWindow(w);
        return w;
    }
    static COLORREF pixel(HWND w, int16_t x, int16_t y) {
        // RGB leaves the top byte zero, so this start value equals no colour a test expects, and a
        // read that fails cannot pass as a match.
        COLORREF c = 0xFFFFFFFF;
        EXPECT_TRUE(platform::clientPixel(w, x, y, &c)) << x << "," << y;
        return c;
    }
};

// Blits the small picture inside the client area, over two of its corners and from outside the
// source. At (457, 268) only the source's top left pixel, red, fits. At (-1, -1) only its bottom
// right one, black, lands on (0, 0), and (1, 0) stays white. A source origin of (3, 3) lies beyond
// the bitmap, so the call succeeds but leaves (300, 0) white.
TEST_F(Painting, BitBltCopiesABitmapIntoTheWindowAndClips) {
    const HWND w = mainLike();
    const HBITMAP picture = LoadBitmap(1, "PICTURE");
    ASSERT_NE(picture, 0);
    EXPECT_EQ(LoadBitmap(1, "NO SUCH PICTURE"), 0);
    const HDC dc = GetDC(w);
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(memory, picture);
    ASSERT_TRUE(BitBlt(dc, 10, 20, 2, 2, memory, 0, 0, SRCCOPY));
    ASSERT_TRUE(BitBlt(dc, 457, 268, 2, 2, memory, 0, 0, SRCCOPY)); // only one pixel lands
    ASSERT_TRUE(BitBlt(dc, -1, -1, 2, 2, memory, 0, 0, SRCCOPY));   // here too
    ASSERT_TRUE(BitBlt(dc, 300, 0, 5, 5, memory, 3, 3, SRCCOPY));   // the source is missed
    EXPECT_EQ(GetPixel(memory, 1, 1), RGB(0, 0, 0));
    EXPECT_FALSE(DeleteObject(picture)); // still selected
    // The bitmap must leave the context before it can be deleted: the DeleteObject above fails,
    // and the one at the end of the test succeeds.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(w, dc);
    EXPECT_EQ(pixel(w, 10, 20), RGB(255, 0, 0));
    EXPECT_EQ(pixel(w, 11, 20), RGB(0, 255, 0));
    EXPECT_EQ(pixel(w, 10, 21), RGB(0, 0, 255));
    EXPECT_EQ(pixel(w, 457, 268), RGB(255, 0, 0)); // the corner of the 458 x 269 client area
    EXPECT_EQ(pixel(w, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(pixel(w, 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(pixel(w, 300, 0), RGB(255, 255, 255));
    EXPECT_TRUE(DeleteObject(picture));
}

TEST_F(Painting, PasswordFontFitsTwentyFiveCharactersInFifteenPixelLines) {
    const QFont font = platform::qt::qtFont({18, 0, FW_NORMAL, false, false, "Fixedsys"});
    // QFontInfo tells which font is really used, not which was asked for, so a silent substitute
    // for a missing password font fails here.
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), QString(platform::passwordFontFamily()));
    EXPECT_TRUE(info.fixedPitch());

    const HWND w = mainLike();
    const HFONT passwordFont =
        CreateFont(18, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Fixedsys");
    const HDC dc = GetDC(w);
    const HGDIOBJ old = SelectObject(dc, passwordFont);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, grey);
    const std::string widest(25, 'W');
    for (int16_t line = 0; line < 2; ++line)
        TextOut(dc, 214, static_cast<int16_t>(66 + 15 * line), widest.c_str(), 25);
    SelectObject(dc, old);
    ReleaseDC(w, dc);

    // The cells are opaque grey from x 214 on, end before x 446, and the two lines' cells
    // neither overlap nor leave a white gap (cell height at most 15).
    int right = 214;
    while (right < 458 && pixel(w, static_cast<int16_t>(right), 66) != RGB(255, 255, 255))
        ++right;
    EXPECT_GT(right, 214 + 25 * 6);
    EXPECT_LE(right, 446);
    // Walks down the first column through both lines, which start at y 66 and 81. Cells of 14
    // pixels would leave white at y 80 and stop the walk after 14, short of 25; cells of 16 would
    // end it after 31, past 30. Only a height of 15 passes.
    int bottom = 66;
    while (bottom < 250 && pixel(w, 214, static_cast<int16_t>(bottom)) != RGB(255, 255, 255))
        ++bottom;
    EXPECT_GE(bottom - 66, 15 + 10); // second line below the first
    EXPECT_LE(bottom - 66, 15 + 15);
    int black = 0;
    for (int16_t y = 66; y < 81; ++y)
        for (int16_t x = 214; x < 222; ++x)
            black += pixel(w, x, y) == RGB(0, 0, 0);
    EXPECT_GT(black, 8); // the first W is drawn, crisp: only black and grey in its cell
    // Smoothed glyph edges would give shades between black and grey, so each pixel of the block
    // must be exactly one of the two.
    for (int16_t y = 66; y < 81; ++y)
        for (int16_t x = 214; x < 222; ++x) {
            const COLORREF c = pixel(w, x, y);
            EXPECT_TRUE(c == RGB(0, 0, 0) || c == grey) << x << "," << y << " " << std::hex << c;
        }
    DeleteObject(passwordFont);
}

TEST_F(Painting, TheClassIconIsTheFramesIcon) {
    const HWND w = make("PTEST ICON", mainStyle, 0, 0, 100, 100);
    EXPECT_FALSE(platform::qt::widgetOf(w)->windowIcon().isNull());
}

TEST_F(Painting, DrawingBetweenPaintsStaysOnScreen) {
    const HWND w = mainLike();
    const HBITMAP picture = LoadBitmap(1, "PICTURE");
    const HDC dc = GetDC(w);
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(dc, 100, 100, 2, 2, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(w, dc);
    DeleteObject(picture);
    // Gives the toolkit the chance to repaint after the drawing, so that the grab below shows what
    // outlasts it.
    platform::processPendingMessages();
    // The toolkit repaints from the client image: what was drawn is what it shows.
    const QImage shown = platform::qt::clientWidgetOf(w)->grab().toImage();
    EXPECT_EQ(shown.pixelColor(100, 100), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(101, 101), QColor(0, 0, 0));
    EXPECT_EQ(shown.pixelColor(102, 102), QColor(255, 255, 255));
    // This is the paint from mainLike. Neither drawing through GetDC nor the toolkit's repaint may
    // ask the window to paint again.
    EXPECT_EQ(countOf(WM_PAINT), 1);
}

// Draws the main picture with eight lines of text over it and saves the window. The checks cover
// only that the file loads and is large enough for the 458 x 250 picture, not how the text looks.
TEST_F(Painting, TheWindowWithPictureAndPasswordsSavesAsPng) {
    const HWND w = mainLike();
    static const std::vector<unsigned char> main = mainPicture();
    platform::registerBitmap("MAIN", main);
    const HBITMAP picture = LoadBitmap(1, "MAIN");
    ASSERT_NE(picture, 0);
    const HFONT font = CreateFont(18, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Fixedsys");
    const HDC dc = GetDC(w);
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ oldBitmap = SelectObject(memory, picture);
    BitBlt(dc, 0, 0, 458, 250, memory, 0, 0, SRCCOPY);
    const HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkColor(dc, grey);
    // The strings mix lookalikes such as 0O and 1lI|, descenders and long lines. With 15 pixels a
    // line, the last one starts at y 171, still over the picture.
    const char* lines[] = {
        "kQ7#mZp2", "Wwwwwwwwwwwwwwwwwwwwwwwww", "bafoduki", "0O1lI|!i", "tarvelin", "g_jpqy,;",
        "Seperate", "25252525252525252525252ab"};
    for (int16_t i = 0; i < 8; ++i)
        TextOut(dc, 214, static_cast<int16_t>(66 + 15 * i), lines[i],
                static_cast<int16_t>(std::string(lines[i]).size()));
    SelectObject(dc, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    ReleaseDC(w, dc);
    DeleteObject(font);
    DeleteObject(picture);
    const std::string path = testing::TempDir() + "/paint_window.png";
    ASSERT_TRUE(platform::saveWindowImage(w, path.c_str()));
    QImage saved(QString::fromStdString(path));
    ASSERT_FALSE(saved.isNull());
    EXPECT_GE(saved.width(), 458);
    EXPECT_GE(saved.height(), 250);
}
} // namespace
