// The clipboard for passwords: in the process without a display, and the toolkit's clipboard
// with the managers' hint, its clearing by time and its care for another program's text.
#include "platform/clipboard.h"
#include "platform/qt/clipboard_qt.h"
#include "platform/ui/clipboard_backend.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

TEST(ProcessClipboard, HoldsTheCopyUntilItIsCleared) {
    platform::ui::setClipboardBackend(nullptr);
    platform::copySecretText("ABC\xA3", 12);
    EXPECT_EQ(platform::clipboardText(), "ABC\xA3");
    EXPECT_TRUE(platform::clipboardHoldsCopy());
    EXPECT_EQ(platform::clipboardClearSeconds(), 12u);
    platform::clearCopiedSecret();
    EXPECT_EQ(platform::clipboardText(), "");
    EXPECT_FALSE(platform::clipboardHoldsCopy());
}

class ToolkitClipboard : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "clipboard-test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) {
            new QApplication(argc, argv);
        }
        platform::qt::installClipboard();
    }
    static void TearDownTestSuite() { platform::ui::setClipboardBackend(nullptr); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
    // Lets the toolkit run until the clipboard is empty, for at most `ms` milliseconds.
    static bool emptiedWithin(int ms) {
        QElapsedTimer timer;
        timer.start();
        while (!QGuiApplication::clipboard()->text().isEmpty() && timer.elapsed() < ms) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return QGuiApplication::clipboard()->text().isEmpty();
    }
};

TEST_F(ToolkitClipboard, TheCopyCarriesTheSecretHintAsUtf8Text) {
    platform::copySecretText("PAS\xA3", 0);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QString::fromUtf8("PAS\xC2\xA3"));
    EXPECT_EQ(data->data("x-kde-passwordManagerHint"), QByteArray("secret"));
    EXPECT_EQ(platform::clipboardText(), "PAS\xA3");
    EXPECT_TRUE(platform::clipboardHoldsCopy());
    platform::clearCopiedSecret();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(ToolkitClipboard, AnotherProgramsTextIsNeverCleared) {
    platform::copySecretText("SECRET", 0);
    QGuiApplication::clipboard()->setText("theirs");
    EXPECT_FALSE(platform::clipboardHoldsCopy());
    platform::clearCopiedSecret();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "theirs");
}

TEST_F(ToolkitClipboard, TheCopyIsClearedAfterItsSecondsAndANewCopyStartsAgain) {
    // Seconds of 100 ms here; the desktop journey waits for real ones.
    constexpr int second = 100;
    platform::qt::setClipboardSecondForTests(second);
    QElapsedTimer copied;
    copied.start();
    platform::copySecretText("FIRST", 1);
    platform::copySecretText("SECOND", 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "SECOND");
    EXPECT_TRUE(emptiedWithin(20000));
    EXPECT_GE(copied.elapsed(), second * 9 / 10); // not before its second (less a timer's slack)
    // Without seconds nothing clears it.
    platform::copySecretText("STAYS", 0);
    EXPECT_FALSE(emptiedWithin(3 * second));
    platform::qt::setClipboardSecondForTests(1000);
}

} // namespace
