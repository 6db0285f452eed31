// A long session of dialogs: thousands of options dialogs opened and closed use more windows
// than 16-bit handles can count, and the program still opens its dialogs and still paints.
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

// The options dialog is 38 windows: 1,800 openings take 68,400 window handles, past the 64,449
// that the window table's 1,023 slots of 63 generations name, so that every handle value is
// given out and the generations start again from 1 (more openings only go round once more).
constexpr int openings = 1800;

TEST_F(MainWindowTest, ALongSessionOfDialogsStillOpensThemAndPaints) {
    platform::setTickSource(platform::steppingClock(1));
    selectRandomSource(RandomSource::classic);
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
    const std::vector<COLORREF> shown = panelPixels();
    const PasswordBatch before = passwordBatch;
    clickTheSafe();
    pump();
    EXPECT_NE(passwordBatch, before);
    EXPECT_TRUE(panelPixels() != shown);
    platform::setTickSource(nullptr);
}

} // namespace
