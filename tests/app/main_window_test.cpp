// The real main window after start-up: caption, picture, batch, closing, keys, centring.
#include "app/image_buttons.h"
#include "app/state/shell_state.h"
#include "generator/password_batch.h"
#include "platform/memory.h"
#include "platform/message.h"
#include "platform/paint.h"
#include "platform/test_hook.h"
#include "platform/window.h"
#include "tests/app/shell_fixture.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using shell_testing::MainWindowTest;
using shell_testing::OpenedDialogs;

std::string caption(HWND window) {
    std::array<char, 80> text{};
    GetWindowText(window, text.data(), static_cast<int16_t>(text.size()));
    return text.data();
}

TEST_F(MainWindowTest, StartsAsANewUnsavedProfileWithItsFirstBatch) {
    EXPECT_EQ(caption(mainWindow), "Quorrel -  (new password-profile) - *");
    EXPECT_STREQ(appCaption.data(), "TARVELIN v.3.1");
    RECT outer{};
    GetWindowRect(mainWindow, &outer);
    EXPECT_EQ(outer.right - outer.left, 459);
    EXPECT_EQ(outer.bottom - outer.top, 290);
    for (const auto& slot : passwordBatch) {
        EXPECT_GT(std::strlen(slot.data()), 0u);
    }
    // The picture: light grey ground, the raised safe's white inner edge, the panel's grey.
    EXPECT_EQ(pixel(2, 2), RGB(192, 192, 192));
    EXPECT_EQ(pixel(12, 48), RGB(255, 255, 255));
    EXPECT_EQ(pixel(440, 195), RGB(192, 192, 192));
}

TEST_F(MainWindowTest, PasswordLinesAreDarkOnThePanelGrey) {
    // Each of the eight lines starts at (214, 66 + 15 i); somewhere in its first cells the
    // text is black on the panel's grey, and the gap left of the text stays grey.
    for (int line = 0; line < 8; ++line) {
        const auto top = static_cast<int16_t>(66 + 15 * line);
        int dark = 0;
        for (int16_t y = top; y < top + 15; ++y) {
            for (int16_t x = 214; x < 240; ++x) {
                dark += shell_testing::shownPixel(mainWindow, x, y) == RGB(0, 0, 0) ? 1 : 0;
            }
        }
        EXPECT_GT(dark, 0) << "line " << line;
        EXPECT_EQ(shell_testing::shownPixel(mainWindow, 200, top + 7), RGB(192, 192, 192));
    }
}

TEST_F(MainWindowTest, TheSafeDrawsAFreshBatch) {
    const PasswordBatch before = passwordBatch;
    SendMessage(mainWindow, WM_COMMAND, IDB_NEXT, 9999);
    EXPECT_NE(passwordBatch, before);
}

TEST_F(MainWindowTest, CloseRequestsAreIgnoredUnlessExitConfirmedThem) {
    const HGLOBAL buttons = imageButtons;
    ASSERT_NE(GlobalLock(buttons), nullptr);
    GlobalUnlock(buttons);
    SendMessage(mainWindow, WM_CLOSE, 0, 0);
    platform::processPendingMessages();
    EXPECT_TRUE(IsWindow(mainWindow));
    exitConfirmed = 1;
    SendMessage(mainWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(mainWindow));
    // WM_DESTROY freed the image buttons and ended the loop with 0.
    EXPECT_EQ(GlobalLock(buttons), nullptr);
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 0);
}

TEST_F(MainWindowTest, TheCloseButtonIsTheExitCommand) {
    // The new profile has unsaved changes: the question comes, Cancel keeps the program.
    boxes_->answer(IDCANCEL);
    exitConfirmed = 1; // every Exit starts by clearing it
    shell_testing::closeButton(mainWindow);
    pump();
    ASSERT_EQ(boxes_->texts(), std::vector<std::string>{"Save password-profile?"});
    EXPECT_TRUE(IsWindow(mainWindow));
    EXPECT_EQ(exitConfirmed, 0);
    // No leaves without saving.
    boxes_->answer(IDNO);
    shell_testing::closeButton(mainWindow);
    pump();
    EXPECT_FALSE(IsWindow(mainWindow));
}

TEST_F(MainWindowTest, AcceleratorsOpenHelpButF3DoesNothing) {
    OpenedDialogs opened;
    const std::string title = caption(mainWindow);
    const PasswordBatch batch = passwordBatch;
    shell_testing::functionKey(mainWindow, 3);
    pump();
    EXPECT_TRUE(opened.names.empty());
    EXPECT_EQ(caption(mainWindow), title);
    EXPECT_EQ(passwordBatch, batch);
    EXPECT_TRUE(boxes_->boxes().empty());
    shell_testing::functionKey(mainWindow, 1);
    pump();
    EXPECT_EQ(opened.names, std::vector<std::string>{"HELP"});
}

TEST_F(MainWindowTest, CentringOnScreensOfSeveralSizes) {
    struct Case {
        int16_t screenW, screenH, x, y;
    };
    const Case cases[] = {
        {640, 480, 90, 95}, {800, 600, 170, 155}, {400, 200, 0, 0},
        {460, 291, 0, 0},   {1024, 200, 282, 0},
    };
    const int16_t savedW = screenWidth;
    const int16_t savedH = screenHeight;
    for (const Case& c : cases) {
        screenWidth = c.screenW;
        screenHeight = c.screenH;
        centreWindow(mainWindow, HWND_TOP);
        RECT r{};
        GetWindowRect(mainWindow, &r);
        EXPECT_EQ(r.left, c.x) << c.screenW << "x" << c.screenH;
        EXPECT_EQ(r.top, c.y) << c.screenW << "x" << c.screenH;
        EXPECT_EQ(r.right - r.left, 459);
        EXPECT_EQ(r.bottom - r.top, 290);
        EXPECT_TRUE(IsWindowVisible(mainWindow));
        EXPECT_FALSE(platform::isTopmost(mainWindow));
    }
    screenWidth = savedW;
    screenHeight = savedH;
}

} // namespace

namespace {

// Pictures of the main window, released and with the safe held down, for looking at.
TEST_F(MainWindowTest, Screenshots) {
    const std::string dir = std::string(std::getenv("QUORREL_BIN_DIR")) + "/../screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform::saveWindowImage(mainWindow, (dir + "/main-released.png").c_str()));
    shell_testing::mouse(mainWindow, shell_testing::Mouse::Press, 80, 120);
    pumpKeepingClicks();
    EXPECT_TRUE(platform::saveWindowImage(mainWindow, (dir + "/main-pressed.png").c_str()));
    shell_testing::mouse(mainWindow, shell_testing::Mouse::Release, 80, 120);
    pumpKeepingClicks();
}

} // namespace
