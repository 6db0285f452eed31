// A long session: tens of thousands of batches drawn by clicks on the safe and thousands of
// options dialogs opened and closed use far more device contexts and windows than 16-bit
// handles can count, and the program still paints and still opens its dialogs.
#include "generator/password_batch.h"
#include "generator/random_source.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/paint.h"
#include "platform/test_hook.h"
#include "platform/window.h"
#include "shell/shell_state.h"
#include "tests/app/shell_fixture.h"

#include <string>
#include <vector>

namespace {

using shell_testing::MainWindowTest;
using MouseAction = shell_testing::Mouse;

// A click takes six device contexts: two to draw the safe down, two to draw it up again and
// two to paint the batch. 20,000 clicks take 120,000, well past what 16 bits can count.
constexpr int clicks = 20000;
// The options dialog is 38 windows: 2,000 openings take 76,000 window handles.
constexpr int openings = 2000;

void clickTheSafe() {
    shell_testing::mouse(mainWindow, MouseAction::Press, 80, 120);
    shell_testing::mouse(mainWindow, MouseAction::Release, 80, 120);
}

// What the window shows of the password panel, where the eight passwords are written.
std::vector<COLORREF> panel() {
    std::vector<COLORREF> pixels;
    for (int16_t y = 60; y < 190; ++y) {
        for (int16_t x = 200; x < 440; ++x) {
            COLORREF c = 0;
            EXPECT_TRUE(platform::clientPixel(mainWindow, x, y, &c));
            pixels.push_back(c);
        }
    }
    return pixels;
}

TEST_F(MainWindowTest, ALongSessionStillPaintsAndOpensDialogs) {
    // Each batch resets the drawing list from a clock tick it has not had before; a clock that
    // steps at every read keeps the session from waiting for the milliseconds to pass.
    platform::setTickSource(platform::steppingClock(1));
    selectRandomSource(RandomSource::classic);
    std::vector<COLORREF> shown = panel();
    for (int i = 1; i <= clicks; ++i) {
        const PasswordBatch before = passwordBatch;
        clickTheSafe();
        pump();
        ASSERT_NE(passwordBatch, before) << "no new batch at click " << i;
        if (i % 1000 == 0) {
            // A new batch is painted over the last one.
            std::vector<COLORREF> now = panel();
            ASSERT_TRUE(now != shown) << "nothing painted at click " << i;
            shown = std::move(now);
        }
    }

    int opened = 0;
    platform::setOpenedHook([&](const platform::OpenedWindow& w) {
        if (w.name != nullptr && std::string(w.name) == "CONFIG") {
            ++opened;
            EndDialog(w.window, 1);
        }
    });
    for (int i = 1; i <= openings; ++i) {
        SendMessage(mainWindow, WM_COMMAND, IDM_OPTIONS, 0);
        ASSERT_EQ(opened, i) << "the options dialog did not open at opening " << i;
        ASSERT_EQ(dialogActive, 0);
    }
    platform::setOpenedHook(nullptr);
    EXPECT_TRUE(boxes_->boxes().empty());

    // After all that, a click still draws a batch and paints it.
    shown = panel();
    const PasswordBatch before = passwordBatch;
    clickTheSafe();
    pump();
    EXPECT_NE(passwordBatch, before);
    EXPECT_TRUE(panel() != shown);
    platform::setTickSource(nullptr);
}

} // namespace
