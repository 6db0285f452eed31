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
#include <optional>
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

// Arrow keys: an options-like dialog whose radio buttons each carry WS_GROUP, kept in two
// sets by the procedure (111 to 113, 121 to 123; 123 comes last in template order).
constexpr DWORD radio = BS_AUTORADIOBUTTON | WS_GROUP;
constexpr DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DialogItemTemplate radioItems[] = {
    {101, "EDIT", WS_BORDER | WS_TABSTOP, 8, 8, 40, 12, ""},
    {102, "BUTTON", check, 8, 24, 60, 10, "Check"},
    {103, "BUTTON", check, 8, 36, 60, 10, "Box"},
    {111, "BUTTON", radio, 8, 50, 60, 10, "One"},
    {112, "BUTTON", radio, 8, 62, 60, 10, "Two"},
    {113, "BUTTON", radio, 8, 74, 60, 10, "Three"},
    {121, "BUTTON", radio, 80, 50, 60, 10, "Four"},
    {122, "BUTTON", radio, 80, 62, 60, 10, "Five"},
    {104, "EDIT", WS_BORDER | WS_TABSTOP, 8, 90, 40, 12, ""},
    {-1, "STATIC", SS_LEFT, 50, 90, 30, 8, "Text"},
    {1, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 150, 8, 40, 14, "&OK"},
    {2, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 150, 28, 40, 14, "&Not OK"},
    {-1, "BUTTON", BS_GROUPBOX | WS_GROUP, 76, 44, 70, 46, " Group "},
    {-1, "STATIC", SS_LEFT, 80, 96, 30, 8, "More"},
    {123, "BUTTON", radio, 80, 74, 60, 10, "Six"},
};
// No WS_GROUP anywhere: the whole template is one group.
constexpr DialogItemTemplate plainItems[] = {
    {201, "BUTTON", check, 8, 8, 60, 10, "First"},
    {-1, "STATIC", SS_LEFT, 8, 20, 60, 8, "Between"},
    {202, "BUTTON", check, 8, 30, 60, 10, "Second"},
    {1, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 8, 40, 14, "&OK"},
};
constexpr DialogTemplate radioDialog{
    WS_POPUP | WS_CAPTION, 0, 0, 200, 110, "Radios", "System", 8, radioItems};
constexpr DialogTemplate plainDialog{
    WS_POPUP | WS_CAPTION, 0, 0, 160, 50, "Plain", "System", 8, plainItems};

std::vector<WPARAM> commands;        // ids of WM_COMMAND, as the procedure saw them
std::vector<WORD> listNotifications; // LBN_ codes of the list
int32_t initialLines = 0;
std::vector<std::string> namedLines; // the list's lines when not empty, else "line 0", ...
int16_t disabledId = 0;              // a control the radio procedure disables

BOOL keysProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        for (int32_t i = 0; i < initialLines; ++i) {
            const std::string line = namedLines.empty() ? "line " + std::to_string(i)
                                                        : namedLines[static_cast<std::size_t>(i)];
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

BOOL radioProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        CheckRadioButton(dialog, 111, 113, 113);
        CheckRadioButton(dialog, 121, 123, 121);
        if (disabledId != 0) {
            EnableWindow(GetDlgItem(dialog, disabledId), FALSE);
        }
        return TRUE;
    }
    if (message == WM_COMMAND) {
        commands.push_back(wParam);
        const auto id = static_cast<int16_t>(wParam);
        if (id >= 111 && id <= 113) {
            CheckRadioButton(dialog, 111, 113, id);
        } else if (id >= 121 && id <= 123) {
            CheckRadioButton(dialog, 121, 123, id);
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
        platform::registerDialog("KRADIO", radioDialog);
        platform::registerDialog("KPLAIN", plainDialog);
    }
    void SetUp() override {
        commands.clear();
        listNotifications.clear();
        namedLines.clear();
        disabledId = 0;
    }
    void TearDown() override { platform::setOpenedHook({}); }

    // Runs the dialog and calls `inside` once it is open.
    static void run(const char* name, int32_t lines, const std::function<void(HWND)>& inside,
                    DLGPROC proc = keysProc) {
        initialLines = lines;
        platform::setOpenedHook([&](const platform::OpenedWindow& w) {
            inside(w.window);
            EndDialog(w.window, 1);
        });
        DialogBox(1, name, 0, proc);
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
        {"no selection, Down selects line 0", "KSINGLE", 5, {{vk::down}}, {0}, 0},
        {"no selection, Page Down selects line 0", "KSINGLE", 5, {{vk::pageDown}}, {0}, 0},
        {"no selection, Up stays on line 0", "KSINGLE", 5, {{vk::up}}, {0}, 0},
        {"no selection, Page Up selects line 0", "KSINGLE", 5, {{vk::pageUp}}, {0}, 0},
        {"Home", "KSINGLE", 5, {{vk::end}, {vk::home}}, {0}, 0},
        {"End", "KSINGLE", 5, {{vk::end}}, {4}, 4},
        {"Down twice", "KSINGLE", 5, {{vk::down}, {vk::down}}, {1}, 1},
        {"Down three times then Up",
         "KSINGLE",
         5,
         {{vk::down}, {vk::down}, {vk::down}, {vk::up}},
         {1},
         1},
        {"one line, Down", "KSINGLE", 1, {{vk::down}}, {0}, 0},
        {"one line, End", "KSINGLE", 1, {{vk::end}}, {0}, 0},
        {"one line, Page Up", "KSINGLE", 1, {{vk::pageUp}}, {0}, 0},
        {"Page Down past the end", "KSINGLE", 3, {{vk::home}, {vk::pageDown}}, {2}, 2},
        {"single ignores Shift", "KSINGLE", 5, {{vk::down}, {vk::down, shift}}, {1}, 1},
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
        // Left and Right are Up and Down.
        {"no selection, Right selects line 0", "KSINGLE", 5, {{vk::right}}, {0}, 0},
        {"no selection, Left selects line 0", "KSINGLE", 5, {{vk::left}}, {0}, 0},
        {"Right twice", "KSINGLE", 5, {{vk::right}, {vk::right}}, {1}, 1},
        {"Right at the end stays", "KSINGLE", 3, {{vk::end}, {vk::right}}, {2}, 2},
        {"Left at the top stays", "KSINGLE", 3, {{vk::down}, {vk::left}}, {0}, 0},
        {"Right three times then Left",
         "KSINGLE",
         5,
         {{vk::right}, {vk::right}, {vk::right}, {vk::left}},
         {1},
         1},
        {"extended, Right selects its line alone", "KMANY", 5, {{vk::right}, {vk::right}}, {2}, 2},
        {"extended, no selection, Left selects line 0", "KMANY", 5, {{vk::left}}, {0}, 0},
        {"extended, Shift+Left extends from the anchor",
         "KMANY",
         3,
         {{vk::right}, {vk::right}, {vk::left}, {vk::left, shift}},
         {0, 1},
         0},
        {"extended, Shift+Right back towards the anchor",
         "KMANY",
         3,
         {{vk::right}, {vk::right}, {vk::left}, {vk::left, shift}, {vk::right, shift}},
         {1},
         1},
        {"extended, Ctrl+Right moves the caret alone",
         "KMANY",
         5,
         {{vk::right}, {vk::right, ctrl}},
         {1},
         2},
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

struct LetterCase {
    const char* name;
    const char* dialog;
    std::vector<Key> keys; // before the letters
    std::string letters;
    std::vector<int32_t> selected;
    int32_t caret;
};

TEST_F(DialogKeysTest, ALetterSelectsTheNextLineThatBeginsWithIt) {
    const LetterCase cases[] = {
        {"from no selection", "KSINGLE", {}, "b", {1}, 1},
        {"capital or small alike", "KSINGLE", {}, "B", {1}, 1},
        {"again: the next such line", "KSINGLE", {}, "bb", {4}, 4},
        {"wraps round to the first", "KSINGLE", {}, "bbb", {1}, 1},
        {"after the caret", "KSINGLE", {{vk::end}}, "a", {0}, 0},
        {"the caret's own line comes last", "KSINGLE", {{vk::home}}, "a", {3}, 3},
        {"a letter no line begins with", "KSINGLE", {{vk::end}}, "z", {5}, 5},
        {"an accented capital", "KSINGLE", {}, "\xE9", {5}, 5},
        {"extended: as a plain arrow key",
         "KMANY",
         {{vk::home}, {vk::down, shift}, {vk::down, shift}},
         "g",
         {2},
         2},
        {"extended: Shift starts from there after", "KMANY", {{vk::down, shift}}, "g", {2}, 2},
    };
    for (const LetterCase& c : cases) {
        namedLines = {"Alpha", "beta", "Gamma", "alpha two", "Beta two", "\xC9t\xE9"};
        std::vector<int32_t> seen;
        LRESULT caret = -2;
        run(c.dialog, static_cast<int32_t>(namedLines.size()), [&](HWND d) {
            const HWND list = GetDlgItem(d, 101);
            for (const Key& k : c.keys) {
                press(list, k);
            }
            for (const char letter : c.letters) {
                typeChar(list, letter);
            }
            seen = selected(list);
            caret = SendMessage(list, LB_GETCURSEL, 0, 0);
        });
        EXPECT_EQ(seen, c.selected) << c.name;
        EXPECT_EQ(caret, c.caret) << c.name;
        EXPECT_TRUE(commands.empty()) << c.name;
        commands.clear();
    }
}

TEST_F(DialogKeysTest, ALetterInAListIsNoMnemonic) {
    std::vector<int32_t> seen;
    run("KSINGLE", 3, [&](HWND d) {
        // "&OK" has the letter O; no line begins with it, and nothing is pushed.
        typeChar(GetDlgItem(d, 101), 'o');
        seen = selected(GetDlgItem(d, 101));
        // With Alt it is the button's still.
        press(GetDlgItem(d, 101), {'O', FALT});
    });
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(commands, (std::vector<WPARAM>{IDOK}));
}

TEST_F(DialogKeysTest, ARadioButtonIsATabStopWhileItIsChecked) {
    std::vector<int16_t> first;
    std::vector<int16_t> after;
    bool stopsBefore = false;
    bool stopsAfter = false;
    const auto round = [](std::vector<int16_t>& ids) {
        for (int i = 0; i < 9; ++i) {
            ids.push_back(focusedId());
            press(GetFocus(), {vk::tab});
        }
    };
    run(
        "KRADIO", 0,
        [&](HWND d) {
            round(first);
            stopsBefore = (findWindow(GetDlgItem(d, 111))->style & WS_TABSTOP) != 0;
            CheckRadioButton(d, 111, 113, 111);
            CheckRadioButton(d, 121, 123, 123);
            stopsAfter = (findWindow(GetDlgItem(d, 111))->style & WS_TABSTOP) != 0;
            focusDialogControl(GetDlgItem(d, 101));
            round(after);
        },
        radioProc);
    EXPECT_EQ(first, (std::vector<int16_t>{101, 102, 103, 113, 121, 104, 1, 2, 101}));
    EXPECT_FALSE(stopsBefore);
    EXPECT_TRUE(stopsAfter);
    EXPECT_EQ(after, (std::vector<int16_t>{101, 102, 103, 111, 104, 1, 2, 123, 101}));
}

struct ArrowCase {
    const char* name;
    const char* dialog;
    int16_t from;
    std::vector<WORD> keys;
    int16_t focus;                // where the focus ends
    std::vector<int16_t> checked; // the radio buttons checked then
    std::vector<WPARAM> commands; // what the procedure was sent
    int16_t disabled = 0;
};

TEST_F(DialogKeysTest, ArrowKeysMoveWithinTheRadioSetOrTheGroup) {
    using namespace vk;
    const ArrowCase cases[] = {
        {"Down in a set wraps to its first", "KRADIO", 113, {down}, 111, {111, 121}, {111}},
        {"Up in a set", "KRADIO", 113, {up}, 112, {112, 121}, {112}},
        {"Right in a set", "KRADIO", 121, {right}, 122, {113, 122}, {122}},
        {"Left in a set wraps to the last, past the end of the template",
         "KRADIO",
         121,
         {left},
         123,
         {113, 123},
         {123}},
        {"Down twice in a set", "KRADIO", 121, {down, down}, 123, {113, 123}, {122, 123}},
        {"a disabled radio button is passed over",
         "KRADIO",
         113,
         {down, down},
         113,
         {113, 121},
         {111, 113},
         112},
        {"a check box to the next of its group", "KRADIO", 102, {down}, 103, {113, 121}, {}},
        {"a check box wraps to the group's first", "KRADIO", 103, {down}, 101, {113, 121}, {}},
        {"Up from a check box", "KRADIO", 102, {up}, 101, {113, 121}, {}},
        {"an edit keeps its arrows", "KRADIO", 101, {down, up, right}, 101, {113, 121}, {}},
        {"a button passes over a text", "KRADIO", 1, {up}, 104, {113, 121}, {}},
        {"a button to the next", "KRADIO", 1, {down}, 2, {113, 121}, {}},
        {"arrowing onto a radio button checks it", "KRADIO", 2, {down}, 122, {113, 122}, {122}},
        {"no WS_GROUP: one group, texts passed over", "KPLAIN", 201, {down}, 202, {}, {}},
        {"no WS_GROUP: wraps round", "KPLAIN", 1, {right}, 201, {}, {}},
        {"no WS_GROUP: backwards", "KPLAIN", 201, {left}, 1, {}, {}},
    };
    for (const ArrowCase& c : cases) {
        disabledId = c.disabled;
        commands.clear();
        int16_t focus = 0;
        std::vector<int16_t> checked;
        run(
            c.dialog, 0,
            [&](HWND d) {
                focusDialogControl(GetDlgItem(d, c.from));
                for (const WORD k : c.keys) {
                    press(GetFocus(), {k});
                }
                focus = focusedId();
                for (const int16_t id : {111, 112, 113, 121, 122, 123}) {
                    if (GetDlgItem(d, id) && IsDlgButtonChecked(d, id)) {
                        checked.push_back(id);
                    }
                }
            },
            radioProc);
        EXPECT_EQ(focus, c.focus) << c.name;
        EXPECT_EQ(checked, c.checked) << c.name;
        EXPECT_EQ(commands, c.commands) << c.name;
    }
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

std::vector<int16_t> focusAtCommand; // where the focus was when each command came

BOOL focusRecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        focusAtCommand.push_back(focusedId());
    }
    return keysProc(dialog, message, wParam, lParam);
}

struct PushCase {
    const char* name;
    const char* dialog;
    int16_t from;
    Key key;        // a key press, or with key 0 the character below
    char character; // typed
    int16_t pushed;
};

TEST_F(DialogKeysTest, APushButtonsMnemonicMovesTheFocusToItThenPushesIt) {
    const PushCase cases[] = {
        {"Alt+O in an edit", "KTABS", 101, {'O', FALT}, 0, IDOK},
        {"O on a check box", "KTABS", 102, {0}, 'o', IDOK},
        {"Alt+N on a check box", "KRADIO", 102, {'N', FALT}, 0, IDCANCEL},
        {"N on the other button", "KRADIO", 1, {0}, 'n', IDCANCEL},
    };
    for (const PushCase& c : cases) {
        focusAtCommand.clear();
        commands.clear();
        int16_t after = 0;
        run(
            c.dialog, 0,
            [&](HWND d) {
                focusDialogControl(GetDlgItem(d, c.from));
                if (c.key.key != 0) {
                    press(GetFocus(), c.key);
                } else {
                    typeChar(GetFocus(), c.character);
                }
                after = focusedId();
            },
            focusRecordingProc);
        EXPECT_EQ(commands, (std::vector<WPARAM>{static_cast<WPARAM>(c.pushed)})) << c.name;
        EXPECT_EQ(focusAtCommand, (std::vector<int16_t>{c.pushed})) << c.name;
        EXPECT_EQ(after, c.pushed) << c.name;
    }
}

struct CaretCase {
    const char* name;
    EditCaret from;
    Key key;
    std::optional<EditCaret> to;
};

TEST_F(DialogKeysTest, AnEditsArrowsStepFromTheCaretsEndAndUpAndDownAreLeftAndRight) {
    constexpr int32_t length = 5;
    const CaretCase cases[] = {
        {"Left with all selected, caret at the end", {0, 5}, {vk::left}, EditCaret{4, 4}},
        {"Right with all selected, caret at the end", {0, 5}, {vk::right}, EditCaret{5, 5}},
        {"Right with all selected, caret at the start", {5, 0}, {vk::right}, EditCaret{1, 1}},
        {"Left with the caret at the selection's start", {2, 0}, {vk::left}, EditCaret{0, 0}},
        {"Right with the caret at the selection's end", {0, 2}, {vk::right}, EditCaret{3, 3}},
        {"Up is Left", {3, 3}, {vk::up}, EditCaret{2, 2}},
        {"Down is Right", {3, 3}, {vk::down}, EditCaret{4, 4}},
        {"Shift+Up extends", {2, 2}, {vk::up, shift}, EditCaret{2, 1}},
        {"Shift+Down back towards the anchor", {2, 0}, {vk::down, shift}, EditCaret{2, 1}},
        {"Shift+Left from the end", {0, 5}, {vk::left, shift}, EditCaret{0, 4}},
        {"Shift+Right past the anchor", {2, 1}, {vk::right, shift}, EditCaret{2, 2}},
        {"Left at the start stays", {0, 0}, {vk::left}, EditCaret{0, 0}},
        {"Down at the end stays", {5, 5}, {vk::down}, EditCaret{5, 5}},
        {"Ctrl+Left is the edit's own", {3, 3}, {vk::left, ctrl}, std::nullopt},
        {"Home is the edit's own", {3, 3}, {vk::home}, std::nullopt},
    };
    for (const CaretCase& c : cases) {
        EXPECT_EQ(editCaretKey(c.from, length, c.key.key, c.key.modifiers), c.to) << c.name;
    }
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
