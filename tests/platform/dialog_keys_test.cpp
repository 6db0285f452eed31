// The dialog manager's keyboard without a display (the headless backend): list keys, Tab
// order, mnemonics without Alt and the first focus, as the layer decides them for every
// backend.
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/resource.h"
#include "platform/test_hook.h"
#include "platform/ui/control_state.h"
#include "platform/ui/input.h"
#include "platform/ui/window_table.h"
#include "platform/window.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace platform::ui;

constexpr DWORD listStyle = WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY;
constexpr DialogItemTemplate singleItems[] = {
    {101, "LISTBOX", listStyle, 8, 8, 80, 60, ""},
    {1, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 8, 40, 14, "&OK"},
};
constexpr DialogItemTemplate extendedItems[] = {
    {101, "LISTBOX", listStyle | LBS_EXTENDEDSEL, 8, 8, 80, 60, ""},
    {1, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 8, 40, 14, "&OK"},
};
// Tab stops: 101, 102, 104, 1. The radio button has no WS_TABSTOP, 9 is disabled by the
// procedure, and the texts take no focus.
constexpr DialogItemTemplate tabItems[] = {
    {101, "EDIT", WS_BORDER | WS_TABSTOP, 8, 8, 80, 12, ""},
    {102, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 8, 24, 80, 10, "&Check"},
    {103, "BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 8, 36, 80, 10, "&Radio"},
    {-1, "STATIC", SS_LEFT, 8, 48, 40, 8, "&Label && more"},
    {104, "EDIT", WS_BORDER | WS_TABSTOP, 50, 48, 40, 12, ""},
    {1, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 8, 40, 14, "&OK"},
    {9, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 100, 28, 40, 14, "&Gone"},
};
constexpr DialogTemplate singleList{
    WS_POPUP | WS_CAPTION, 0, 0, 160, 80, "One", "System", 8, singleItems};
constexpr DialogTemplate extendedList{WS_POPUP | WS_CAPTION, 0, 0, 160, 80, "Many", "System", 8,
                                      extendedItems};
constexpr DialogTemplate tabDialog{
    WS_POPUP | WS_CAPTION, 0, 0, 160, 80, "Tabs", "System", 8, tabItems};

std::vector<WPARAM> commands;        // ids of WM_COMMAND, as the procedure saw them
std::vector<WORD> listNotifications; // LBN_ codes of the list
int32_t initialLines = 0;

BOOL keysProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        for (int32_t i = 0; i < initialLines; ++i) {
            const std::string line = "line " + std::to_string(i);
            SendDlgItemMessage(dialog, 101, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                               textParam(line.c_str()));
        }
        SetDlgItemText(dialog, 101, "Alpha"); // the edit of the Tab dialog
        EnableWindow(GetDlgItem(dialog, 9), FALSE);
        return TRUE;
    }
    if (message == WM_COMMAND) {
        if (wParam == 101) {
            listNotifications.push_back(HIWORD(lParam));
        } else {
            commands.push_back(wParam);
        }
    }
    return FALSE;
}

int16_t focusedId() {
    const Window* w = findWindow(GetFocus());
    return w ? w->id : 0;
}

struct Key {
    WORD key;
    BYTE modifiers = 0;
};
constexpr BYTE shift = FSHIFT;
constexpr BYTE ctrl = FCONTROL;

class DialogKeysTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        platform::registerDialog("KSINGLE", singleList);
        platform::registerDialog("KMANY", extendedList);
        platform::registerDialog("KTABS", tabDialog);
    }
    void SetUp() override {
        commands.clear();
        listNotifications.clear();
    }
    void TearDown() override { platform::setOpenedHook({}); }

    // Runs the dialog and calls `inside` once it is open.
    static void run(const char* name, int32_t lines, const std::function<void(HWND)>& inside) {
        initialLines = lines;
        platform::setOpenedHook([&](const platform::OpenedWindow& w) {
            inside(w.window);
            EndDialog(w.window, 1);
        });
        DialogBox(1, name, 0, keysProc);
    }
    static void press(HWND control, Key k) {
        keyInput(control, k.key, k.modifiers);
        platform::processPendingMessages();
    }
    static void typeChar(HWND control, char c) {
        charInput(control, static_cast<BYTE>(c));
        platform::processPendingMessages();
    }
    static std::vector<int32_t> selected(HWND list) {
        std::vector<int32_t> out;
        const auto count = SendMessage(list, LB_GETCOUNT, 0, 0);
        for (int32_t i = 0; i < count; ++i) {
            if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) {
                out.push_back(i);
            }
        }
        return out;
    }
};

struct ListCase {
    const char* name;
    const char* dialog;
    int32_t lines;
    std::vector<Key> keys;
    std::vector<int32_t> selected;
    int32_t caret;
};

TEST_F(DialogKeysTest, ListKeysMoveTheCaretAndSelectWhereItGoes) {
    const ListCase cases[] = {
        {"no selection, Down selects line 1", "KSINGLE", 5, {{vk::down}}, {1}, 1},
        {"no selection, Up stays on line 0", "KSINGLE", 5, {{vk::up}}, {0}, 0},
        {"Home", "KSINGLE", 5, {{vk::end}, {vk::home}}, {0}, 0},
        {"End", "KSINGLE", 5, {{vk::end}}, {4}, 4},
        {"Down twice then Up", "KSINGLE", 5, {{vk::down}, {vk::down}, {vk::up}}, {1}, 1},
        {"one line, Down", "KSINGLE", 1, {{vk::down}}, {0}, 0},
        {"one line, End", "KSINGLE", 1, {{vk::end}}, {0}, 0},
        {"one line, Page Up", "KSINGLE", 1, {{vk::pageUp}}, {0}, 0},
        {"Page Down past the end", "KSINGLE", 3, {{vk::pageDown}}, {2}, 2},
        {"single ignores Shift", "KSINGLE", 5, {{vk::down}, {vk::down, shift}}, {2}, 2},
        {"extended, a key selects only its line", "KMANY", 5, {{vk::down}, {vk::down}}, {2}, 2},
        {"extended, Shift extends from the anchor",
         "KMANY",
         5,
         {{vk::down}, {vk::down, shift}, {vk::down, shift}},
         {1, 2, 3},
         3},
        {"extended, Shift upwards from the anchor",
         "KMANY",
         5,
         {{vk::pageDown}, {vk::up}, {vk::up, shift}, {vk::up, shift}},
         {1, 2, 3},
         1},
        {"extended, Shift+Home from End",
         "KMANY",
         4,
         {{vk::end}, {vk::home, shift}},
         {0, 1, 2, 3},
         0},
        {"extended, Ctrl moves the caret alone and Ctrl+Space toggles",
         "KMANY",
         5,
         {{vk::down}, {vk::down, ctrl}, {vk::down, ctrl}, {vk::space, ctrl}},
         {1, 3},
         3},
        {"extended, Ctrl+Space unselects", "KMANY", 5, {{vk::home}, {vk::space, ctrl}}, {}, 0},
        {"extended, a plain key after Shift",
         "KMANY",
         5,
         {{vk::down}, {vk::down, shift}, {vk::up}},
         {1},
         1},
    };
    for (const ListCase& c : cases) {
        std::vector<int32_t> seen;
        LRESULT caret = -2;
        run(c.dialog, c.lines, [&](HWND d) {
            const HWND list = GetDlgItem(d, 101);
            EXPECT_EQ(GetFocus(), list) << c.name;
            for (const Key& k : c.keys) {
                press(list, k);
            }
            seen = selected(list);
            caret = SendMessage(list, LB_GETCURSEL, 0, 0);
        });
        EXPECT_EQ(seen, c.selected) << c.name;
        EXPECT_EQ(caret, c.caret) << c.name;
    }
}

TEST_F(DialogKeysTest, AKeyThatChangesTheSelectionNotifiesTheDialog) {
    run("KMANY", 3, [&](HWND d) {
        const HWND list = GetDlgItem(d, 101);
        press(list, {vk::down});       // line 1 selected
        press(list, {vk::down, ctrl}); // the caret alone moves
        press(list, {vk::end});        // line 2, already the caret's, now selected
    });
    EXPECT_EQ(listNotifications, (std::vector<WORD>{LBN_SELCHANGE, LBN_SELCHANGE}));
}

TEST_F(DialogKeysTest, TabGoesRoundTheTabStopsInTemplateOrder) {
    std::vector<int16_t> forward;
    std::vector<int16_t> backward;
    run("KTABS", 0, [&](HWND) {
        for (int i = 0; i < 5; ++i) {
            forward.push_back(focusedId());
            press(GetFocus(), {vk::tab});
        }
        for (int i = 0; i < 5; ++i) {
            backward.push_back(focusedId());
            press(GetFocus(), {vk::tab, shift});
        }
    });
    EXPECT_EQ(forward, (std::vector<int16_t>{101, 102, 104, 1, 101}));
    EXPECT_EQ(backward, (std::vector<int16_t>{102, 101, 1, 104, 102}));
}

TEST_F(DialogKeysTest, TheFirstFocusAndTabSelectAnEditsWholeText) {
    run("KTABS", 0, [&](HWND d) {
        const HWND edit = GetDlgItem(d, 101);
        EXPECT_EQ(GetFocus(), edit);
        EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELPARAM(0, 5));
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(2, 2));
        press(edit, {vk::tab, shift});
        press(GetFocus(), {vk::tab});
        EXPECT_EQ(GetFocus(), edit);
        EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELPARAM(0, 5));
    });
}

TEST_F(DialogKeysTest, AMnemonicWithoutAltActsWhereTheFocusIsNotInAnEdit) {
    UINT checkAfter = 0;
    UINT radioAfter = 0;
    std::vector<int16_t> focusAfter;
    std::vector<WPARAM> fromEdit;
    run("KTABS", 0, [&](HWND d) {
        // In the edit a letter is text.
        typeChar(GetFocus(), 'o');
        fromEdit = commands;
        press(GetFocus(), {vk::tab}); // the check box
        typeChar(GetFocus(), 'c');
        checkAfter = IsDlgButtonChecked(d, 102);
        focusAfter.push_back(focusedId());
        typeChar(GetFocus(), 'R');
        radioAfter = IsDlgButtonChecked(d, 103);
        focusAfter.push_back(focusedId());
        typeChar(GetFocus(), 'l'); // a text's letter moves on to the next tab stop
        focusAfter.push_back(focusedId());
        press(GetFocus(), {vk::tab}); // OK
        typeChar(GetFocus(), 'g');    // disabled: nothing
        typeChar(GetFocus(), 'x');    // no such letter: nothing
        typeChar(GetFocus(), 'o');
    });
    EXPECT_TRUE(fromEdit.empty());
    EXPECT_EQ(checkAfter, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(radioAfter, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(focusAfter, (std::vector<int16_t>{102, 103, 104}));
    // The clicks of the boxes, then the OK pushed by its letter.
    EXPECT_EQ(commands, (std::vector<WPARAM>{102, 103, IDOK}));
}

TEST_F(DialogKeysTest, AltWithALetterIsAMnemonicInAnEditToo) {
    UINT checked = 0;
    run("KTABS", 0, [&](HWND d) {
        const HWND edit = GetDlgItem(d, 101);
        press(edit, {'C', FALT});
        checked = IsDlgButtonChecked(d, 102);
        press(GetFocus(), {'Q', FALT}); // no such letter
        press(GetFocus(), {'O', FALT});
    });
    EXPECT_EQ(checked, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(commands, (std::vector<WPARAM>{102, IDOK}));
}

TEST_F(DialogKeysTest, MnemonicLetters) {
    EXPECT_EQ(mnemonicOf("&OK"), 'O');
    EXPECT_EQ(mnemonicOf("Save &as"), 'A');
    EXPECT_EQ(mnemonicOf("Random char. && Fixed lengths"), 0);
    EXPECT_EQ(mnemonicOf("A && B &c"), 'C');
    EXPECT_EQ(mnemonicOf("ends &"), 0);
    EXPECT_EQ(mnemonicOf(""), 0);
}

} // namespace
