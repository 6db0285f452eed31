// The command dispatch of the main window: each command reaches its dialog.
#include "generator/batch/password_batch.h"
#include "platform/message.h"
#include "platform/qt/native_window.h"
#include "platform/test_hook.h"
#include "shell/shell_state.h"
#include "tests/app/shell_fixture.h"

#include <QAction>
#include <QWidget>
#include <string>
#include <vector>

namespace {

using shell_testing::MainWindowTest;
using shell_testing::OpenedDialogs;

TEST_F(MainWindowTest, CommandsOpenTheirDialogs) {
    OpenedDialogs opened;
    struct Row {
        WPARAM command;
        const char* dialog;
    };
    const Row rows[] = {{IDM_HELP, "HELP"},      {IDB_HELP, "HELP"},      {IDM_ABOUT, "ABOUT"},
                        {IDM_OPTIONS, "CONFIG"}, {IDB_OPTIONS, "CONFIG"}, {IDM_SAVEAS, "LAGRESOM"},
                        {IDM_SAVE, "LAGRESOM"},  {IDM_DELETE, "LISTBOX2"}};
    for (const Row& r : rows) {
        opened.names.clear();
        SendMessage(mainWindow, WM_COMMAND, r.command, 0);
        pump();
        EXPECT_EQ(opened.names, std::vector<std::string>{r.dialog}) << r.command;
        EXPECT_EQ(dialogActive, 0);
    }
    // A command the program does not know does nothing.
    opened.names.clear();
    SendMessage(mainWindow, WM_COMMAND, 106, 0);
    SendMessage(mainWindow, WM_COMMAND, 3, 0);
    EXPECT_TRUE(opened.names.empty());
}

TEST_F(MainWindowTest, OnlyAcceptedOptionsDrawANewBatch) {
    struct Case {
        WPARAM command;
        int16_t button; // 1 OK, 2 Cancel
        bool newBatch;
    };
    const Case cases[] = {{IDM_OPTIONS, 2, false},
                          {IDB_OPTIONS, 2, false},
                          {IDM_OPTIONS, 1, true},
                          {IDB_OPTIONS, 1, true}};
    for (const Case& c : cases) {
        platform::setOpenedHook([&](const platform::OpenedWindow& w) {
            if (w.name != nullptr) {
                shell_testing::clickButton(w.window, c.button);
            }
        });
        const PasswordBatch before = passwordBatch;
        SendMessage(mainWindow, WM_COMMAND, c.command, 0);
        platform::setOpenedHook(nullptr);
        EXPECT_EQ(passwordBatch != before, c.newBatch) << c.command << " " << c.button;
        EXPECT_EQ(dialogAccepted, c.button == 1 ? 1 : 0);
    }
    EXPECT_TRUE(boxes_->boxes().empty());
}

// The menu bar's own items, chosen as a user chooses them, reach the same commands.
TEST_F(MainWindowTest, MenuItemsReachTheirCommands) {
    OpenedDialogs opened;
    struct Row {
        const char* itemStart;
        const char* dialog;
    };
    const Row rows[] = {{"&Help / User Manual", "HELP"},
                        {"&About...", "ABOUT"},
                        {"&Password options(!)", "CONFIG"},
                        {"Save &as password-profil", "LAGRESOM"},
                        {"&Delete password-profil", "LISTBOX2"}};
    QWidget* window = platform::qt::widgetOf(mainWindow);
    ASSERT_NE(window, nullptr);
    for (const Row& r : rows) {
        QAction* item = nullptr;
        for (QAction* a : window->findChildren<QAction*>()) {
            if (a->text().startsWith(QString::fromLatin1(r.itemStart))) {
                item = a;
            }
        }
        ASSERT_NE(item, nullptr) << r.itemStart;
        opened.names.clear();
        item->trigger();
        pump();
        EXPECT_EQ(opened.names, std::vector<std::string>{r.dialog}) << r.itemStart;
    }
}

} // namespace
