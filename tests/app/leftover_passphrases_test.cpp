// The passphrases dialog leaves none of its passphrases behind: after fifty presses of New, a
// copy of a line and a screen reader reading the list each time, only the eight passphrases
// shown and the copy on the clipboard are anywhere in the program's memory, freed blocks and
// the toolkit's memory included; once the dialog is closed, only the copy.
#include "app/panel_commands.h"
#include "app/passphrase_dialog.h"
#include "generator/batch/password_batch.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/qt/native_window.h"
#include "platform/secret_memory.h"
#include "platform/test_hook.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/memory_scan.h"

#include <QAccessible>
#include <QApplication>
#include <cstring>
#include <string>

namespace {

using shell_testing::clickButton;
using shell_testing::MainWindowTest;
using testing_support::MemoryScan;

constexpr int kPresses = 50;

class LeftoverPassphrasesTest : public MainWindowTest {
  protected:
    // Delivers the toolkit's events and the dialog's queued commands.
    static void settle() {
        QApplication::processEvents();
        platform::processPendingMessages();
    }
    // Reads a line of the list into the buffer.
    static void lineText(HWND dialog, int line, char (&text)[256]) {
        std::memset(text, 0, sizeof text);
        SendDlgItemMessage(dialog, kPassphraseList, LB_GETTEXT, static_cast<WPARAM>(line),
                           textParam(text));
    }
    // Remembers the eight lines the list shows under the press's label; each line is read into
    // a buffer that is wiped at once, so that the test keeps no copy of its own.
    static void rememberShown(HWND dialog, int press, MemoryScan& earlier, MemoryScan& all) {
        for (int line = 0; line < kBatchSlots; ++line) {
            char text[256];
            lineText(dialog, line, text);
            const std::string label =
                "press " + std::to_string(press) + ", line " + std::to_string(line);
            // The lines shown are looked for only once they have been replaced.
            if (press < kPresses) {
                earlier.add(text, label);
            }
            all.add(text, label);
            platform::wipe(text, sizeof text);
        }
    }
    // A screen reader reading every line of the list.
    static void readAloud(HWND dialog) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(
            platform::qt::widgetOf(GetDlgItem(dialog, kPassphraseList)));
        ASSERT_NE(list, nullptr);
        for (int line = 0; line < list->childCount(); ++line) {
            static_cast<void>(list->child(line)->text(QAccessible::Name).size());
        }
    }
    static void expectNone(const MemoryScan& scan) {
        settle();
        const auto found = scan.scan();
        EXPECT_TRUE(found.empty()) << MemoryScan::told(found);
    }
};

TEST_F(LeftoverPassphrasesTest, OnlyTheLinesShownAndTheCopyOnTheClipboardAreInMemory) {
    MemoryScan earlier; // the passphrases New replaced
    MemoryScan all;     // every passphrase the dialog showed
    bool opened = false;
    platform::setOpenedHook([&](const platform::OpenedWindow& w) {
        if (w.name == nullptr || std::string(w.name) != "PASSPHRASES") {
            return;
        }
        opened = true;
        const HWND d = w.window;
        rememberShown(d, 0, earlier, all);
        char before[256];
        char after[256];
        for (int press = 1; press <= kPresses; ++press) {
            lineText(d, 0, before);
            clickButton(d, kPassphraseNew);
            settle();
            lineText(d, 0, after);
            EXPECT_NE(std::strcmp(before, after), 0) << "press " << press << " drew nothing new";
            rememberShown(d, press, earlier, all);
            SendDlgItemMessage(d, kPassphraseList, LB_SETCURSEL,
                               static_cast<WPARAM>(press % kBatchSlots), 0);
            clickButton(d, kPassphraseCopy);
            settle();
            if (press == 1) {
                lineText(d, 1, after);
                EXPECT_TRUE(platform::clipboardText() == std::string_view(after));
            }
            readAloud(d);
        }
        platform::wipe(before, sizeof before);
        platform::wipe(after, sizeof after);
        // The eight shown are allowed while the dialog is open, as is the copy.
        for (int line = 0; line < kBatchSlots; ++line) {
            char text[256];
            lineText(d, line, text);
            earlier.allow(text);
            platform::wipe(text, sizeof text);
        }
        earlier.allow(platform::clipboardText());
        EXPECT_GT(earlier.looked(), 390u); // an assertion here would leave the dialog open
        expectNone(earlier);
        clickButton(d, IDCANCEL);
        settle();
    });
    command(IDM_PASSPHRASES);
    platform::setOpenedHook(nullptr);
    ASSERT_TRUE(opened);
    // Closed, the dialog leaves only the copy on the clipboard.
    all.allow(platform::clipboardText());
    expectNone(all);
}

} // namespace
