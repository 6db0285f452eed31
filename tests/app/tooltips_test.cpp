// The main window's tooltips on the real widgets: a note at the panel after each copy, with the
// clipboard's clearing time, a tooltip naming each picture button, and one over the panel
// while the classic generator draws; none changes a pixel of the window.
#include "app/main_window.h"
#include "app/panel_commands.h"
#include "app/quorrel_settings.h"
#include "app/tooltips.h"
#include "generator/engines/random_source.h"
#include "platform/clipboard.h"
#include "platform/message.h"
#include "platform/qt/native_window.h"
#include "platform/tooltip.h"
#include "shell/shell_state.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/program/program_session.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <Qt>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using shell_testing::MainWindowTest;
using shell_testing::Mouse;

class TooltipsTest : public MainWindowTest {
  protected:
    void TearDown() override {
        QToolTip::hideText();
        clipboardSeconds = 30;
        MainWindowTest::TearDown();
    }
    void markLine(int line) {
        shell_testing::mouse(mainWindow, Mouse::Press, 300, 66 + 15 * line + 7);
        shell_testing::mouse(mainWindow, Mouse::Release, 300, 66 + 15 * line + 7);
        pump();
    }
    void ctrlC() {
        shell_testing::keyPress(mainWindow, Qt::Key_C, true);
        pump();
    }
    bool sameShown(const shell_testing::ShownImage& a, const shell_testing::ShownImage& b) {
        return a.width == b.width && a.pixels == b.pixels;
    }
};

TEST(CopiedNote, SaysWhenTheClipboardIsCleared) {
    const struct {
        uint32_t seconds;
        const char* note;
    } cases[] = {
        {30, "Copied. The clipboard is cleared in 30 seconds."},
        {60, "Copied. The clipboard is cleared in 60 seconds."},
        {1, "Copied. The clipboard is cleared in 1 second."},
        {0, "Copied."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(copiedNote(c.seconds), c.note) << c.seconds;
    }
}

TEST_F(TooltipsTest, ACopyShowsTheNoteAtThePanelAndChangesNoPixel) {
    markLine(2);
    const shell_testing::ShownImage before = shell_testing::shownImage(mainWindow);
    ctrlC();
    ASSERT_TRUE(platform::clipboardHoldsCopy());
    EXPECT_EQ(platform::lastNote(), "Copied. The clipboard is cleared in 30 seconds.");
    EXPECT_TRUE(platform::noteShowing());
    EXPECT_EQ(QToolTip::text().toStdString(), platform::lastNote());
    EXPECT_TRUE(sameShown(before, shell_testing::shownImage(mainWindow)));
    const std::string pictures = std::string(std::getenv("QUORREL_BIN_DIR")) + "/../screenshots";
    std::filesystem::create_directories(pictures);
    QWidget* client = platform::qt::clientWidgetOf(mainWindow);
    ASSERT_NE(client, nullptr);
    client->window()->grab().save(QString::fromStdString(pictures + "/main-after-copy.png"));
}

TEST_F(TooltipsTest, WithClipboardSecondsZeroTheNoteSaysCopiedOnly) {
    clipboardSeconds = 0;
    PostMessage(mainWindow, WM_COMMAND, IDM_COPY_ALL, 0);
    pump();
    EXPECT_EQ(platform::lastNote(), "Copied.");
}

TEST_F(TooltipsTest, NothingCopiedNothingSaid) {
    platform::showNote(mainWindow, 0, 0, "", 1);
    QToolTip::hideText();
    ctrlC(); // no line is marked
    EXPECT_FALSE(platform::clipboardHoldsCopy());
    EXPECT_EQ(platform::lastNote(), "");
}

TEST_F(TooltipsTest, ThePictureButtonsNameTheirAction) {
    const struct {
        int x, y;
        const char* tip;
    } cases[] = {
        {200, 20, "Help"}, {80, 120, "New passwords"}, {200, 225, "Password options"},
        {300, 100, ""}, // the panel
        {450, 5, ""},
    };
    QWidget* client = platform::qt::clientWidgetOf(mainWindow);
    ASSERT_NE(client, nullptr);
    const shell_testing::ShownImage before = shell_testing::shownImage(mainWindow);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        EXPECT_EQ(platform::areaTooltipAt(mainWindow, static_cast<int16_t>(c.x),
                                          static_cast<int16_t>(c.y)),
                  c.tip);
        QToolTip::hideText();
        QHelpEvent ask(QEvent::ToolTip, QPoint(c.x, c.y), client->mapToGlobal(QPoint(c.x, c.y)));
        QApplication::sendEvent(client, &ask);
        if (*c.tip != '\0') {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text().toStdString(), c.tip);
        } else {
            EXPECT_FALSE(ask.isAccepted()) << "no tooltip where no picture button is";
        }
    }
    EXPECT_TRUE(sameShown(before, shell_testing::shownImage(mainWindow)));
}

// What the toolkit shows when the pointer rests at a client point of the main window: the
// tooltip's text, or empty when it shows none.
std::string restingTip(int x, int y) {
    QWidget* client = platform::qt::clientWidgetOf(mainWindow);
    QToolTip::hideText();
    QHelpEvent ask(QEvent::ToolTip, QPoint(x, y), client->mapToGlobal(QPoint(x, y)));
    QApplication::sendEvent(client, &ask);
    return ask.isAccepted() ? QToolTip::text().toStdString() : std::string();
}

TEST_F(TooltipsTest, ThePanelTellsTheClassicGeneratorWhileItDraws) {
    const std::string classic =
        "Classic generator: one of 65,536 sequences. Right-click to change.";
    // The system's generator, the default: no tooltip over the panel.
    EXPECT_EQ(restingTip(300, 100), "");
    PostMessage(mainWindow, WM_COMMAND, IDM_SYSTEM_RANDOM, 0);
    pump();
    ASSERT_EQ(currentRandomSource(), RandomSource::classic);
    for (const auto& [x, y] : {std::pair{300, 100}, std::pair{185, 48}, std::pair{446, 202}}) {
        EXPECT_EQ(restingTip(x, y), classic) << x << "," << y;
    }
    // The picture buttons keep theirs.
    EXPECT_EQ(restingTip(80, 120), "New passwords");
    PostMessage(mainWindow, WM_COMMAND, IDM_SYSTEM_RANDOM, 0);
    pump();
    EXPECT_EQ(restingTip(300, 100), "");
    // A start under the classic generator shows it from the first batch.
    testing_support::closeProgram();
    directory_->dir().write("TARVELIN.INI", "[Quorrel]\nRandom=classic\n");
    ASSERT_EQ(initInstance(1, SW_SHOWNORMAL), 1);
    pump();
    EXPECT_EQ(restingTip(300, 100), classic);
}

} // namespace
