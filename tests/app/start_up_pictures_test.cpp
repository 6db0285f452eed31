// The seven pictures through start-up and clicks: the window shows the main picture exactly,
// the pressed pictures appear while a button is held, and every picture stays in its file, its
// rows decoded once when it is first drawn (a button's picture not before it is pressed).
#include "tests/app/shell_fixture.h"

#include "platform/resource.h"
#include "platform/ui/bmp.h"
#include "platform/ui/gdi_objects.h"
#include "shell/shell_state.h"
#include "tests/support/decode_bmp.h"

namespace shell_testing {
namespace {

class StartUpPictures : public MainWindowTest {
  protected:
    static bool decoded(HBITMAP picture) { return platform::ui::pictureRowsDecoded(picture); }
    static bool allHeldAsFiles() {
        bool all = platform::ui::bitmapFile(mainBitmap) != nullptr;
        for (int i = 0; i < 3; ++i)
            all = all && platform::ui::bitmapFile(upBitmaps[i]) != nullptr &&
                  platform::ui::bitmapFile(downBitmaps[i]) != nullptr;
        return all;
    }
};

TEST_F(StartUpPictures, TheMainPictureIsShownExactlyAndOnlyTheShownPicturesAreDecoded) {
    EXPECT_TRUE(allHeldAsFiles());
    // The main picture holds the buttons' released faces: only it has been drawn.
    EXPECT_TRUE(decoded(mainBitmap));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(decoded(upBitmaps[i])) << i;
        EXPECT_FALSE(decoded(downBitmaps[i])) << i;
    }
    const auto main = testing_support::decodeBmp(platform::findBitmap("MAIN"));
    ASSERT_TRUE(main);
    // Everywhere but the password panel (x 184 to 446, y 47 to 202) the window is the picture.
    for (int16_t y = 0; y < main->height; ++y)
        for (int16_t x = 0; x < main->width; ++x) {
            if (x >= 184 && x < 447 && y >= 47 && y < 203)
                continue;
            ASSERT_EQ(pixel(x, y), platform::ui::toColorRef(main->at(x, y))) << x << "," << y;
        }
}

TEST_F(StartUpPictures, PressedPicturesShowWhileHeldAndStayInTheirFiles) {
    struct Button {
        int16_t left, top, x, y;
        int picture; // index into upBitmaps and downBitmaps
    };
    const Button buttons[] = {{11, 9, 229, 23, 0}, {11, 47, 86, 125, 2}, {11, 212, 229, 226, 1}};
    for (const Button& b : buttons) {
        EXPECT_FALSE(decoded(downBitmaps[b.picture])) << b.x << "," << b.y;
        mouse(mainWindow, Mouse::Press, b.x, b.y);
        pumpKeepingClicks();
        EXPECT_TRUE(drawnPressed(b.left, b.top)) << b.x << "," << b.y;
        EXPECT_TRUE(decoded(downBitmaps[b.picture])) << b.x << "," << b.y;
        mouse(mainWindow, Mouse::Release, b.x, b.y);
        pumpKeepingClicks();
        EXPECT_FALSE(drawnPressed(b.left, b.top)) << b.x << "," << b.y;
        EXPECT_TRUE(decoded(upBitmaps[b.picture])) << b.x << "," << b.y;
    }
    EXPECT_TRUE(allHeldAsFiles());
}

} // namespace
} // namespace shell_testing
