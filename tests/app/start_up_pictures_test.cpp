// The seven pictures through start-up and clicks: the window shows the main picture exactly,
// the pressed pictures appear while a button is held, and no picture is held decoded beside the
// window's own image (each stays in its file and is copied from there).
#include "tests/app/shell_fixture.h"

#include "platform/resource.h"
#include "platform/ui/bmp.h"
#include "platform/ui/gdi_objects.h"
#include "shell/shell_state.h"

namespace shell_testing {
namespace {

class StartUpPictures : public MainWindowTest {
  protected:
    static bool allHeldAsFiles() {
        bool all = platform::ui::bitmapFile(mainBitmap) != nullptr;
        for (int i = 0; i < 3; ++i)
            all = all && platform::ui::bitmapFile(upBitmaps[i]) != nullptr &&
                  platform::ui::bitmapFile(downBitmaps[i]) != nullptr;
        return all;
    }
};

TEST_F(StartUpPictures, TheMainPictureIsShownExactlyAndNoPictureIsHeldDecoded) {
    EXPECT_TRUE(allHeldAsFiles());
    const auto main = platform::ui::decodeBmp(platform::findBitmap("MAIN"));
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
    };
    const Button buttons[] = {{11, 9, 229, 23}, {11, 47, 86, 125}, {11, 212, 229, 226}};
    for (const Button& b : buttons) {
        mouse(mainWindow, Mouse::Press, b.x, b.y);
        pumpKeepingClicks();
        EXPECT_TRUE(drawnPressed(b.left, b.top)) << b.x << "," << b.y;
        mouse(mainWindow, Mouse::Release, b.x, b.y);
        pumpKeepingClicks();
        EXPECT_FALSE(drawnPressed(b.left, b.top)) << b.x << "," << b.y;
    }
    EXPECT_TRUE(allHeldAsFiles());
}

} // namespace
} // namespace shell_testing
