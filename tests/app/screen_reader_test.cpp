// What a screen reader finds through the toolkit's accessibility: the panel as a list of eight
// lines named by their passwords, the three picture buttons and their press action, and the
// names and roles of the dialogs' controls.
#include "app/password_mark.h"
#include "generator/batch/password_batch.h"
#include "generator/rules/password_profile.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/qt/native_window.h"
#include "platform/qt/qt_control.h"
#include "platform/test_hook.h"
#include "platform/text.h"
#include "shell/shell_state.h"
#include "tests/app/shell_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QWidget>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using shell_testing::MainWindowTest;

std::string nameOf(QAccessibleInterface* i) {
    return i->text(QAccessible::Name).toStdString();
}

QAccessibleInterface* client() {
    return QAccessible::queryAccessibleInterface(platform::qt::clientWidgetOf(mainWindow));
}

QAccessibleInterface* childNamed(QAccessibleInterface* parent, QAccessible::Role role,
                                 const std::string& name) {
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* c = parent->child(i);
        if (c && c->role() == role && nameOf(c) == name) {
            return c;
        }
    }
    return nullptr;
}

QAccessibleInterface* panelList() {
    return childNamed(client(), QAccessible::List, "Passwords");
}

std::vector<std::string> itemNames() {
    std::vector<std::string> names;
    QAccessibleInterface* list = panelList();
    for (int i = 0; list && i < list->childCount(); ++i) {
        EXPECT_EQ(list->child(i)->role(), QAccessible::ListItem);
        names.push_back(nameOf(list->child(i)));
    }
    return names;
}

std::vector<std::string> batchNames() {
    std::vector<std::string> names;
    for (const auto& slot : passwordBatch) {
        names.push_back(platform::cp1252ToUtf8(slot.data()));
    }
    return names;
}

// Every interface below `root` as (role, name), depth first.
void collect(QAccessibleInterface* root,
             std::vector<std::pair<QAccessible::Role, std::string>>& out) {
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface* c = root->child(i)) {
            out.emplace_back(c->role(), nameOf(c));
            collect(c, out);
        }
    }
}

class ScreenReaderTest : public MainWindowTest {
  protected:
    void TearDown() override {
        platform::setOpenedHook(nullptr);
        MainWindowTest::TearDown();
    }
};

TEST_F(ScreenReaderTest, ThePanelIsAListOfTheEightPasswords) {
    ASSERT_NE(panelList(), nullptr);
    EXPECT_EQ(itemNames(), batchNames());
    // Each item lies on its line.
    const QRect first = panelList()->child(0)->rect();
    const QRect second = panelList()->child(1)->rect();
    EXPECT_EQ(second.top() - first.top(), 15);
    EXPECT_TRUE(panelList()->rect().contains(first));
}

TEST_F(ScreenReaderTest, ThePictureButtonsArePushButtonsThatTheActionPresses) {
    for (const char* name : {"Help", "Password options", "New passwords"}) {
        QAccessibleInterface* b = childNamed(client(), QAccessible::Button, name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_NE(b->actionInterface(), nullptr) << name;
        EXPECT_EQ(b->actionInterface()->actionNames(),
                  QStringList{QAccessibleActionInterface::pressAction()});
    }
    const std::vector<std::string> before = itemNames();
    QAccessibleInterface* next = childNamed(client(), QAccessible::Button, "New passwords");
    next->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    pump();
    EXPECT_NE(itemNames(), before) << "a new batch renames the items";
    EXPECT_EQ(itemNames(), batchNames());

    shell_testing::OpenedDialogs opened;
    childNamed(client(), QAccessible::Button, "Help")
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    pump();
    childNamed(client(), QAccessible::Button, "Password options")
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    pump();
    EXPECT_EQ(opened.names, (std::vector<std::string>{"HELP", "CONFIG"}));
}

TEST_F(ScreenReaderTest, TheMarkedLineIsTheSelectedItem) {
    shell_testing::keyPress(mainWindow, Qt::Key_Down);
    shell_testing::keyPress(mainWindow, Qt::Key_Down);
    pump();
    ASSERT_EQ(markedLine, 1);
    for (int i = 0; i < kBatchSlots; ++i) {
        EXPECT_EQ(panelList()->child(i)->state().selected, i == 1) << i;
    }
}

TEST_F(ScreenReaderTest, UnderOptionalEachItemIsNamedAsItsPasswordIsDrawn) {
    passwordProfile.reseedPolicy = 3;
    std::vector<std::vector<std::string>> seen;
    platform::setOpenedHook([&seen](const platform::OpenedWindow& w) {
        if (w.name != nullptr && std::string(w.name) == "VALGFRITT") {
            seen.push_back(itemNames());
            shell_testing::clickButton(w.window, 1);
        }
    });
    PostMessage(mainWindow, WM_COMMAND, IDB_NEXT, 0);
    pump();
    ASSERT_EQ(seen.size(), 8u);
    for (std::size_t dialog = 0; dialog < seen.size(); ++dialog) {
        for (std::size_t i = 0; i < 8; ++i) {
            // Before dialog n the first n passwords are drawn, the others are still empty.
            EXPECT_EQ(seen[dialog][i].empty(), i >= dialog) << dialog << " " << i;
        }
    }
    EXPECT_EQ(itemNames(), batchNames());
    passwordProfile.reseedPolicy = 1;
}

TEST_F(ScreenReaderTest, DialogEditsAreNamedByTheirLabelsAndGroupBoxesByTheirTitles) {
    std::map<int16_t, std::string> editNames;
    std::vector<std::pair<QAccessible::Role, std::string>> tree;
    platform::setOpenedHook([&](const platform::OpenedWindow& w) {
        if (w.name == nullptr || std::string(w.name) != "CONFIG") {
            return;
        }
        for (int16_t id = 101; id <= 108; ++id) {
            QWidget* edit = platform::qt::controlWidget(GetDlgItem(w.window, id));
            editNames[id] = edit ? edit->accessibleName().toStdString() : "(none)";
        }
        collect(QAccessible::queryAccessibleInterface(platform::qt::widgetOf(w.window)), tree);
        shell_testing::clickButton(w.window, 2);
    });
    PostMessage(mainWindow, WM_COMMAND, IDM_OPTIONS, 0);
    pump();
    const std::map<int16_t, std::string> expected = {
        {101, "Password Length:"},
        {102, ""}, // a check box is named by its own text (below)
        {103, "Valid characters, if not Password Mask:"},
        {104, "Password Mask:"},
        {105, "Consonants:"},
        {106, "Vowels:"},
        {107, "Digits:"},
        {108, "Other char.:"},
    };
    editNames[102] = "";
    EXPECT_EQ(editNames, expected);
    auto has = [&tree](QAccessible::Role role, const std::string& name) {
        return std::find(tree.begin(), tree.end(), std::make_pair(role, name)) != tree.end();
    };
    EXPECT_TRUE(has(QAccessible::Grouping, "Way to create password"));
    EXPECT_TRUE(has(QAccessible::Grouping, "Way to choose characters, if Password Mask"));
    EXPECT_TRUE(has(QAccessible::Grouping, "Reset drawinglist (calling srand)"));
    EXPECT_TRUE(has(QAccessible::RadioButton, "Optional"));
    EXPECT_TRUE(has(QAccessible::RadioButton, "Use Password Mask"));
    EXPECT_TRUE(has(QAccessible::CheckBox, "Unique, if checked."));
    EXPECT_FALSE(has(QAccessible::CheckBox, "Optional"));
    EXPECT_TRUE(has(QAccessible::EditableText, "Password Length:"));
}

TEST_F(ScreenReaderTest, ControlsAreDescribedByTheLabelToTheirLeftAndAmpersandsRead) {
    std::map<int16_t, std::pair<std::string, std::string>> read; // id: name, description
    platform::setOpenedHook([&read](const platform::OpenedWindow& w) {
        if (w.name == nullptr || std::string(w.name) != "CONFIG") {
            return;
        }
        for (const int16_t id : {101, 102, 109, 110, 114, 115, 116, 105}) {
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(
                platform::qt::controlWidget(GetDlgItem(w.window, id)));
            read[id] = {nameOf(i), i->text(QAccessible::Description).toStdString()};
        }
        shell_testing::clickButton(w.window, 2);
    });
    PostMessage(mainWindow, WM_COMMAND, IDM_OPTIONS, 0);
    pump();
    const std::map<int16_t, std::pair<std::string, std::string>> expected = {
        // An edit is named by its label, and not told it twice.
        {101, {"Password Length:", ""}},
        {102, {"Seperate, if checked.", "Seperate betw. cap. and small letters:"}},
        {109, {"Unique, if checked.", "Only unique char. in one password:"}},
        // Nothing stands to the left of these.
        {110, {"Unique consonants in one password", ""}},
        {114, {"Random char. & Random lengths", ""}},
        {115, {"Random char. & Fixed lengths", ""}},
        {116, {"Use Password Mask", ""}},
        {105, {"Consonants:", ""}},
    };
    EXPECT_EQ(read, expected);
}

TEST_F(ScreenReaderTest, TheMainWindowIsAFrameAndADialogADialog) {
    const QAccessible::Role mainRole =
        QAccessible::queryAccessibleInterface(platform::qt::widgetOf(mainWindow))->role();
    std::vector<QAccessible::Role> dialogRoles;
    platform::setOpenedHook([&dialogRoles](const platform::OpenedWindow& w) {
        if (w.name == nullptr) {
            return;
        }
        dialogRoles.push_back(
            QAccessible::queryAccessibleInterface(platform::qt::widgetOf(w.window))->role());
        shell_testing::clickButton(w.window, std::string(w.name) == "ABOUT" ? 1 : 2);
    });
    PostMessage(mainWindow, WM_COMMAND, IDM_OPTIONS, 0);
    pump();
    PostMessage(mainWindow, WM_COMMAND, IDM_ABOUT, 0);
    pump();
    EXPECT_EQ(mainRole, QAccessible::Window); // a frame to the desktop's readers
    EXPECT_EQ(dialogRoles,
              (std::vector<QAccessible::Role>{QAccessible::Dialog, QAccessible::Dialog}));
}

TEST_F(ScreenReaderTest, TheSaveAsEditAndTheProfileListsAreNamedToo) {
    std::vector<std::string> names;
    platform::setOpenedHook([&names](const platform::OpenedWindow& w) {
        if (w.name == nullptr) {
            return;
        }
        names.push_back(
            platform::qt::controlWidget(GetDlgItem(w.window, 101))->accessibleName().toStdString());
        shell_testing::clickButton(w.window, 2);
    });
    PostMessage(mainWindow, WM_COMMAND, IDM_SAVEAS, 0);
    pump();
    PostMessage(mainWindow, WM_COMMAND, IDM_DELETE, 0);
    pump();
    EXPECT_EQ(names, (std::vector<std::string>{"Password-profile:", "Password-profiles"}));
}

} // namespace
