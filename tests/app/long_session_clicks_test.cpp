// A long session of clicks: thousands of batches drawn by clicks on the safe use more device
// contexts than 16-bit handles can count, and the program still paints and opens its dialogs.
#include "generator/batch/password_batch.h"
#include "generator/engines/random_source.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/test_hook.h"
#include "platform/window.h"
#include "shell/shell_state.h"
#include "tests/app/shell_fixture.h"

#include <string>
#include <vector>

namespace {

using shell_testing::clickTheSafe;
using shell_testing::MainWindowTest;
using shell_testing::panelPixels;

// A click takes six device contexts: two to draw the safe down, two to draw it up again and
// two to paint the batch. The table of device contexts has 255 slots of 255 generations, so
// its 16-bit handles name 65,025 of them: 12,000 clicks take 72,000, so that every handle value
// is given out and the generations start again from 1 (more clicks only go round once more).
constexpr int clicks = 12000;

TEST_F(MainWindowTest, ALongSessionOfClicksStillPaintsAndOpensDialogs) {
    // Each batch resets the drawing list from a clock tick it has not had before; a clock that
    // steps at every read keeps the session from waiting for the milliseconds to pass.
    platform::setTickSource(platform::steppingClock(1));
    selectRandomSource(RandomSource::classic);
    std::vector<COLORREF> shown = panelPixels();
    for (int i = 1; i <= clicks; ++i) {
        const PasswordBatch before = passwordBatch;
        clickTheSafe();
        pump();
        ASSERT_NE(passwordBatch, before) << "no new batch at click " << i;
        if (i % 1000 == 0) {
            // A new batch is painted over the last one.
            std::vector<COLORREF> now = panelPixels();
            ASSERT_TRUE(now != shown) << "nothing painted at click " << i;
            shown = std::move(now);
        }
    }

    // After all that, the options dialog still opens, and a click still draws a batch and
    // paints it.
    int opened = 0;
    platform::setOpenedHook([&](const platform::OpenedWindow& w) {
        if (w.name != nullptr && std::string(w.name) == "CONFIG") {
            ++opened;
            EndDialog(w.window, 1);
        }
    });
    SendMessage(mainWindow, WM_COMMAND, IDM_OPTIONS, 0);
    platform::setOpenedHook(nullptr);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(dialogActive, 0);
    EXPECT_TRUE(boxes_->boxes().empty());
    shown = panelPixels();
    const PasswordBatch before = passwordBatch;
    clickTheSafe();
    pump();
    EXPECT_NE(passwordBatch, before);
    EXPECT_TRUE(panelPixels() != shown);
    platform::setTickSource(nullptr);
}

} // namespace
