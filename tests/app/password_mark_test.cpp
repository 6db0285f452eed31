// Marking a password line of the real main window and copying it: clicks, Up and Down,
// Ctrl+C and Ctrl+Insert, double clicks, and what is drawn.
#include "app/main_window.h"
#include "app/password_mark.h"
#include "generator/batch/password_batch.h"
#include "platform/clipboard.h"
#include "platform/message.h"
#include "platform/paint.h"
#include "platform/text.h"
#include "platform/window.h"
#include "shell/shell_state.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/program/program_session.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <Qt>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using shell_testing::MainWindowTest;
using shell_testing::Mouse;
using shell_testing::ShownImage;

constexpr COLORREF kMarkBlue = RGB(0, 0, 128);
constexpr COLORREF kPanelGrey = RGB(192, 192, 192);
constexpr int kPanelLeft = 186, kPanelRight = 444, kPanelTop = 49, kPanelBottom = 200;

int lineTop(int line) {
    return 66 + 15 * line;
}

std::string slot(int line) {
    return passwordBatch[static_cast<std::size_t>(line)].data();
}

class PasswordMarkTest : public MainWindowTest {
  protected:
    void click(int x, int y) {
        shell_testing::mouse(mainWindow, Mouse::Press, x, y);
        shell_testing::mouse(mainWindow, Mouse::Release, x, y);
        pump();
    }
    void clickLine(int line) { click(300, lineTop(line) + 7); }
    void key(int qtKey, bool ctrl = false) {
        shell_testing::keyPress(mainWindow, qtKey, ctrl);
        pump();
    }
    void newBatch() {
        PostMessage(mainWindow, WM_COMMAND, IDB_NEXT, 0);
        pump();
    }
    // Pixels of the panel's inside whose colour is the mark's blue, per line band.
    static int bluePixels(const ShownImage& image, int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = kPanelLeft; x <= kPanelRight; ++x) {
                count += image.at(x, y) == kMarkBlue ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(PasswordMarkTest, AClickOnALineDrawsItHighlightedAndLeavesTheRestAsItWas) {
    const ShownImage before = shell_testing::shownImage(mainWindow);
    EXPECT_EQ(bluePixels(before, kPanelTop, kPanelBottom), 0);
    clickLine(3);
    EXPECT_EQ(markedLine, 3);
    const ShownImage after = shell_testing::shownImage(mainWindow);
    const int top = lineTop(3), bottom = lineTop(4);
    // The whole band is blue or the white of the text; nothing black or grey is left in it.
    int white = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = kPanelLeft; x < kPanelLeft + 32 * 8; ++x) {
            const COLORREF c = after.at(x, y);
            ASSERT_TRUE(c == kMarkBlue || c == RGB(255, 255, 255)) << x << "," << y;
            white += c == RGB(255, 255, 255) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 20);
    // Outside the band the window is what it was.
    for (int y = 0; y < before.height; ++y) {
        if (y >= top && y < bottom) {
            continue;
        }
        for (int x = 0; x < before.width; ++x) {
            ASSERT_EQ(after.at(x, y), before.at(x, y)) << x << "," << y;
        }
    }
    // A repaint keeps the mark.
    InvalidateRect(mainWindow, nullptr, 1);
    pump();
    EXPECT_EQ(bluePixels(shell_testing::shownImage(mainWindow), top, bottom),
              bluePixels(after, top, bottom));
}

TEST_F(PasswordMarkTest, ANewBatchRemovesTheMarkAndThePanelIsPaintedPlain) {
    clickLine(5);
    ASSERT_EQ(markedLine, 5);
    newBatch();
    EXPECT_EQ(markedLine, -1);
    const ShownImage shown = shell_testing::shownImage(mainWindow);
    EXPECT_EQ(bluePixels(shown, kPanelTop, kPanelBottom), 0);
    // What the new batch shows is what a repaint shows.
    InvalidateRect(mainWindow, nullptr, 1);
    pump();
    EXPECT_EQ(shell_testing::shownImage(mainWindow).pixels, shown.pixels);
}

TEST_F(PasswordMarkTest, ClicksBesideTheLinesMarkNothing) {
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {300, 60}, {300, 190}, {185, 100}, {445, 100}, {80, 120}}) {
        click(x, y);
        EXPECT_EQ(markedLine, -1) << x << "," << y;
    }
    // The first line's top row and the last line's bottom
    // row still belong to their lines.
    click(300, lineTop(0));
    EXPECT_EQ(markedLine, 0);
    click(300, lineTop(8) - 1);
    EXPECT_EQ(markedLine, 7);
}

TEST_F(PasswordMarkTest, UpAndDownMoveTheMarkWithinTheEightLines) {
    struct Step {
        int qtKey;
        int16_t marked;
    };
    const std::vector<Step> steps = {
        {Qt::Key_Down, 0},
        {Qt::Key_Down, 1},
        {Qt::Key_Up, 0},
        {Qt::Key_Up, 0},
    };
    for (const Step& s : steps) {
        key(s.qtKey);
        EXPECT_EQ(markedLine, s.marked);
    }
    clickLine(6);
    key(Qt::Key_Down);
    EXPECT_EQ(markedLine, 7);
    key(Qt::Key_Down);
    EXPECT_EQ(markedLine, 7);
    newBatch();
    key(Qt::Key_Up);
    EXPECT_EQ(markedLine, 0) << "with nothing marked, the top line is marked";
}

TEST_F(PasswordMarkTest, CtrlCAndCtrlInsertCopyTheMarkedLine) {
    key(Qt::Key_C, true);
    EXPECT_FALSE(platform::clipboardHoldsCopy()) << "nothing is marked, nothing is copied";
    clickLine(2);
    key(Qt::Key_C, true);
    EXPECT_EQ(platform::clipboardText(), slot(2));
    key(Qt::Key_Down);
    key(Qt::Key_Insert, true);
    EXPECT_EQ(platform::clipboardText(), slot(3));
    // C and Insert alone copy nothing new.
    key(Qt::Key_Down);
    key(Qt::Key_C);
    key(Qt::Key_Insert);
    EXPECT_EQ(platform::clipboardText(), slot(3));
}

TEST_F(PasswordMarkTest, ADoubleClickCopiesItsLineAtOnce) {
    const int y = lineTop(6) + 3;
    shell_testing::mouse(mainWindow, Mouse::Press, 250, y);
    shell_testing::mouse(mainWindow, Mouse::Release, 250, y);
    shell_testing::mouse(mainWindow, Mouse::DoubleClick, 250, y);
    shell_testing::mouse(mainWindow, Mouse::Release, 250, y);
    pump();
    EXPECT_EQ(markedLine, 6);
    EXPECT_EQ(platform::clipboardText(), slot(6));
}

TEST_F(PasswordMarkTest, TheCopyIsOnTheClipboardOnlyWithTheSecretHint) {
    clickLine(0);
    key(Qt::Key_C, true);
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text().toStdString(), platform::cp1252ToUtf8(slot(0)));
    EXPECT_EQ(data->data("x-kde-passwordManagerHint"), QByteArray("secret"));
    if (clipboard->supportsSelection()) {
        EXPECT_TRUE(clipboard->text(QClipboard::Selection).isEmpty());
    }
    EXPECT_EQ(platform::clipboardClearSeconds(), 30u) << "the default";
}

TEST_F(PasswordMarkTest, ExitClearsTheClipboardOnlyWhenItStillHoldsTheCopy) {
    clickLine(1);
    key(Qt::Key_C, true);
    ASSERT_EQ(platform::clipboardText(), slot(1));
    testing_support::closeProgram();
    EXPECT_EQ(platform::clipboardText(), "");

    ASSERT_EQ(initInstance(1, SW_SHOWNORMAL), 1);
    pump();
    clickLine(1);
    key(Qt::Key_C, true);
    QGuiApplication::clipboard()->setText("another program's text", QClipboard::Clipboard);
    testing_support::closeProgram();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "another program's text");
    ASSERT_EQ(initInstance(1, SW_SHOWNORMAL), 1);
    pump();
}

TEST_F(PasswordMarkTest, ScreenshotOfTheMarkedPanel) {
    const std::string dir = std::string(std::getenv("QUORREL_BIN_DIR")) + "/../screenshots";
    std::filesystem::create_directories(dir);
    clickLine(2);
    EXPECT_TRUE(platform::saveWindowImage(mainWindow, (dir + "/main-marked.png").c_str()));
}

} // namespace
