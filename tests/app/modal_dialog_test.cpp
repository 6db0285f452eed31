// The program's modal dialogs: a command queued before a dialog opened does nothing inside it,
// and a dialog that cannot be made is told.
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/qt/native_window.h"
#include "platform/test_hook.h"
#include "platform/ui/window_table.h"
#include "platform/window.h"
#include "shell/shell_state.h"
#include "tests/app/shell_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using shell_testing::MainWindowTest;
using MouseAction = shell_testing::Mouse;

// Records each dialog that opens, with the state it meets, and ends it through its Cancel
// button (HELP's id 2 is a frame: there button 1). The button posts its command, so the dialog
// ends only after what was already queued has been served by its loop.
struct DialogWatch {
    std::vector<std::string> names;
    std::vector<uint16_t> activeSeen;
    std::size_t deepest = 0; // the most dialogs open at once
    DialogWatch() {
        platform::setOpenedHook([this](const platform::OpenedWindow& w) {
            if (w.name == nullptr) {
                return;
            }
            names.emplace_back(w.name);
            activeSeen.push_back(dialogActive);
            std::size_t open = 0;
            for (HWND h : platform::ui::allWindows()) {
                const platform::ui::Window* d = platform::ui::findWindow(h);
                open += d && h != mainWindow && !(d->style & WS_CHILD);
            }
            deepest = std::max(deepest, open);
            const bool hasCancel = qobject_cast<QAbstractButton*>(
                                       platform::qt::widgetOf(GetDlgItem(w.window, 2))) != nullptr;
            shell_testing::clickButton(w.window, hasCancel ? 2 : 1);
        });
    }
    ~DialogWatch() { platform::setOpenedHook(nullptr); }
};

QAction* menuItem(const char* textStart) {
    QWidget* window = platform::qt::widgetOf(mainWindow);
    for (QAction* a : window->findChildren<QAction*>()) {
        if (a->text().startsWith(QString::fromLatin1(textStart))) {
            return a;
        }
    }
    return nullptr;
}

TEST_F(MainWindowTest, ACommandQueuedBeforeADialogOpenedDoesNothingInsideIt) {
    struct Case {
        const char* name;
        std::function<void()> input; // the user's actions, all queued before any is served
        const char* dialog;
    };
    const Case cases[] = {
        {"a fast double click on the options bar",
         [] {
             for (MouseAction a : {MouseAction::Press, MouseAction::Release,
                                   MouseAction::DoubleClick, MouseAction::Release}) {
                 shell_testing::mouse(mainWindow, a, 100, 225);
             }
         },
         "CONFIG"},
        {"a fast double click on the top bar",
         [] {
             for (MouseAction a : {MouseAction::Press, MouseAction::Release,
                                   MouseAction::DoubleClick, MouseAction::Release}) {
                 shell_testing::mouse(mainWindow, a, 100, 20);
             }
         },
         "HELP"},
        {"a menu command chosen twice",
         [] {
             QAction* item = menuItem("&Password options(!)");
             ASSERT_NE(item, nullptr);
             item->trigger();
             item->trigger();
         },
         "CONFIG"},
        {"About chosen, then Save as",
         [] {
             QAction* about = menuItem("&About...");
             QAction* saveAs = menuItem("Save &as password-profil");
             ASSERT_NE(about, nullptr);
             ASSERT_NE(saveAs, nullptr);
             about->trigger();
             saveAs->trigger();
         },
         "ABOUT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogWatch watch;
        c.input();
        pump();
        EXPECT_EQ(watch.names, std::vector<std::string>{c.dialog});
        EXPECT_EQ(watch.deepest, 1u) << "a dialog opened inside another";
        EXPECT_EQ(watch.activeSeen, std::vector<uint16_t>{1});
        EXPECT_EQ(dialogActive, 0);
        // The main window takes commands again once the dialog has gone.
        watch.names.clear();
        SendMessage(mainWindow, WM_COMMAND, IDM_ABOUT, 0);
        pump();
        EXPECT_EQ(watch.names, std::vector<std::string>{"ABOUT"});
    }
    EXPECT_TRUE(boxes_->boxes().empty());
}

BOOL neverEnds(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

TEST_F(MainWindowTest, ADialogThatCannotBeMadeIsTold) {
    runModalDialog("NO SUCH DIALOG", neverEnds);
    ASSERT_EQ(boxes_->boxes().size(), 1u);
    const platform::MessageBoxRequest& box = boxes_->boxes()[0];
    EXPECT_EQ(box.text, dialogFailedText);
    EXPECT_EQ(box.caption, "TARVELIN v.3.1");
    EXPECT_EQ(box.owner, mainWindow);
    EXPECT_EQ(box.flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(dialogActive, 0);
}

} // namespace
