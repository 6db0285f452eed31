// The real main window after start-up: caption, picture, batch, closing, keys, centring.
#include "app/image_buttons.h"
#include "generator/batch/password_batch.h"
#include "platform/memory.h"
#include "platform/message.h"
#include "platform/paint.h"
#include "platform/test_hook.h"
#include "platform/window.h"
#include "shell/shell_state.h"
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

TEST_F(MainWindowTest, PasswordLinesAreBlackOnThePanelGreyInTheirCells) {
    // What is shown of the panel's inside (x 186 to 444, y 49 to 200, within its sunken frame)
    // is black text on the panel's grey and nothing else: no smoothing, no white. The black of
    // slot i lies in its cells, from (214, 66 + 15 i), 8 pixels a character and 15 high, so the
    // lines neither touch nor overlap.
    const shell_testing::ShownImage shown = shell_testing::shownImage(mainWindow);
    ASSERT_EQ(shown.width, 458);
    ASSERT_EQ(shown.height, 250);
    std::array<int, 8> blackInLine{};
    for (int y = 49; y <= 200; ++y) {
        for (int x = 186; x <= 444; ++x) {
            const COLORREF c = shown.at(x, y);
            if (c == RGB(192, 192, 192)) {
                continue;
            }
            ASSERT_EQ(c, RGB(0, 0, 0)) << x << "," << y;
            const int line = (y - 66) / 15;
            ASSERT_TRUE(y >= 66 && line < 8) << "black outside the lines at " << x << "," << y;
            const auto length = static_cast<int>(std::strlen(passwordBatch[line].data()));
            EXPECT_GE(x, 214) << "line " << line;
            EXPECT_LT(x, 214 + 8 * length) << "line " << line;
            ++blackInLine[static_cast<std::size_t>(line)];
        }
    }
    for (int line = 0; line < 8; ++line) {
        EXPECT_GT(blackInLine[static_cast<std::size_t>(line)], 0) << "line " << line;
    }
}

TEST_F(MainWindowTest, TheWholeMainPictureIsShownUnderTheMenuBar) {
    // Outside the panel the client area is "MAIN" pixel for pixel, from (0, 0) to (457, 249).
    const shell_testing::ShownImage shown = shell_testing::shownImage(mainWindow);
    const HDC screen = GetDC(mainWindow);
    const HDC memory = CreateCompatibleDC(screen);
    const HGDIOBJ old = SelectObject(memory, mainBitmap);
    int differing = 0;
    for (int y = 0; y < 250; ++y) {
        for (int x = 0; x < 458; ++x) {
            const bool inPanel = x >= 184 && x <= 446 && y >= 47 && y <= 202;
            if (!inPanel && GetPixel(memory, static_cast<int16_t>(x), static_cast<int16_t>(y)) !=
                                shown.at(x, y)) {
                ++differing;
            }
        }
    }
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(mainWindow, screen);
    EXPECT_EQ(differing, 0);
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
