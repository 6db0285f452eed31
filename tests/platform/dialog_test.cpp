// The dialog manager: DialogBox over a template, its nested loop, the owner, the opened hook,
// keys and close, the mapping of dialog units.
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/message_box.h"
#include "platform/qt/native_window.h"
#include "platform/resource.h"
#include "platform/test_hook.h"
#include "platform/ui/input.h"
#include "platform/window.h"
#include "tests/e2e/gui_driver.h"

#include <QFocusEvent>
#include <QImage>
#include <QPushButton>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr DialogItemTemplate items[] = {
    {101, "EDIT", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 8, 8, 80, 12, ""},
    {1, "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 8, 28, 40, 14, "&OK"},
    {2, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 56, 28, 40, 14, "&Not OK"},
    {7, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 104, 28, 40, 14, "&Other"},
};
constexpr DialogTemplate withMenu{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                  10,
                                  20,
                                  160,
                                  50,
                                  "Test dialog",
                                  "System",
                                  8,
                                  items};
constexpr DialogTemplate noCaption{
    WS_POPUP | DS_MODALFRAME | DS_ABSALIGN, 4, 8, 160, 50, nullptr, "System", 8, items};

struct Event {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Event> events;

// Ends on OK and Not OK with the id plus 40; records what it is told.
BOOL recordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG || message == WM_COMMAND) {
        events.push_back({message, wParam, lParam});
    }
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(dialog, static_cast<int16_t>(wParam + 40));
        return TRUE;
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

LRESULT ownerProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProc(w, m, wp, lp);
}

class DialogTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        gui::ensureGui();
        platform::registerDialog("DTEST", withMenu);
        platform::registerDialog("DBARE", noCaption);
        WNDCLASS wc{};
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = "DTOWNER";
        RegisterClass(&wc);
    }
    void SetUp() override {
        events.clear();
        owner_ = CreateWindow("DTOWNER", "Owner", WS_CAPTION | WS_SYSMENU, 50, 40, 300, 200, 0, 0,
                              1, nullptr);
        ShowWindow(owner_, SW_SHOW);
    }
    void TearDown() override {
        platform::setOpenedHook({});
        DestroyWindow(owner_);
    }
    // Runs the dialog; `drive` acts once it is on the screen.
    int16_t run(const char* name, std::function<void(HWND)> drive) {
        platform::setOpenedHook([drive](const platform::OpenedWindow& w) {
            if (w.name) {
                drive(w.window);
            }
        });
        return DialogBox(1, name, owner_, recordingProc);
    }
    HWND owner_ = 0;
};

TEST_F(DialogTest, RunsInitDialogFirstDisablesOwnerAndReturnsEndDialogResult) {
    HWND seen = 0;
    const int16_t result = run("DTEST", [&](HWND dialog) {
        seen = dialog;
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_FALSE(IsWindowEnabled(owner_));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].message, WM_INITDIALOG);
        gui::click(dialog, IDOK);
    });
    EXPECT_EQ(result, 41);
    EXPECT_NE(seen, 0);
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(DialogTest, ClicksArriveAsCommandsWithTheControlInTheLowWord) {
    run("DTEST", [&](HWND dialog) {
        gui::click(dialog, 7);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1].message, WM_COMMAND);
        EXPECT_EQ(events[1].wParam, 7);
        EXPECT_EQ(LOWORD(events[1].lParam), GetDlgItem(dialog, 7));
        EXPECT_EQ(HIWORD(events[1].lParam), BN_CLICKED);
        gui::click(dialog, IDCANCEL);
    });
}

TEST_F(DialogTest, EnterPushesTheFocusedButtonElseTheDefaultAndEscSendsTwo) {
    struct Case {
        int16_t focus; // the control that has the key
        int qtKey;
        WPARAM command;
    };
    const Case cases[] = {
        {101, Qt::Key_Return, IDOK},          {101, Qt::Key_Enter, IDOK},
        {101, Qt::Key_Escape, IDCANCEL},      {7, Qt::Key_Return, 7},
        {IDCANCEL, Qt::Key_Return, IDCANCEL}, {IDOK, Qt::Key_Return, IDOK},
        {7, Qt::Key_Escape, IDCANCEL},
    };
    for (const Case c : cases) {
        SCOPED_TRACE(std::to_string(c.focus) + " " + std::to_string(c.qtKey));
        events.clear();
        run("DTEST", [&](HWND dialog) {
            gui::key(gui::widget(dialog, c.focus), c.qtKey);
            gui::settle();
            ASSERT_EQ(events.size(), 2u);
            EXPECT_EQ(events[1].wParam, c.command);
            if (IsWindow(dialog) && c.command != IDOK && c.command != IDCANCEL) {
                gui::click(dialog, IDCANCEL);
            }
        });
    }
}

TEST_F(DialogTest, AFocusedPushButtonShowsAsTheDefaultMeanwhile) {
    run("DTEST", [&](HWND dialog) {
        auto* ok = static_cast<QPushButton*>(gui::widget(dialog, IDOK));
        auto* other = static_cast<QPushButton*>(gui::widget(dialog, 7));
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(other, &in);
        EXPECT_TRUE(other->isDefault());
        EXPECT_FALSE(ok->isDefault());
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(other, &out);
        EXPECT_FALSE(other->isDefault());
        EXPECT_TRUE(ok->isDefault());
        gui::click(dialog, IDOK);
    });
}

TEST_F(DialogTest, CloseFromTheSystemMenuIsCommandTwoOnlyWithASystemMenu) {
    EXPECT_EQ(run("DTEST",
                  [](HWND dialog) {
                      platform::ui::closeButton(dialog);
                      gui::settle();
                  }),
              42);
    run("DBARE", [](HWND dialog) {
        platform::ui::closeButton(dialog);
        gui::settle();
        EXPECT_TRUE(IsWindow(dialog));
        gui::click(dialog, IDOK);
    });
    EXPECT_EQ(events.back().wParam, IDOK);
}

TEST_F(DialogTest, SizeComesFromTheBaseUnitsAndAbsoluteAlignmentUsesTheScreen) {
    const platform::DialogBaseUnits units = platform::dialogBaseUnits();
    const RECT r = platform::dialogUnitsToPixels(4, 8, 160, 50);
    EXPECT_EQ(r.left, units.x);
    EXPECT_EQ(r.top, units.y);
    EXPECT_EQ(r.right - r.left, 160 * units.x / 4);
    EXPECT_EQ(r.bottom - r.top, 50 * units.y / 8);
    run("DBARE", [&](HWND dialog) {
        RECT outer{};
        GetWindowRect(dialog, &outer);
        EXPECT_EQ(outer.left, r.left);
        EXPECT_EQ(outer.top, r.top);
        RECT client{};
        GetClientRect(dialog, &client);
        EXPECT_EQ(client.right, r.right - r.left);
        EXPECT_EQ(client.bottom, r.bottom - r.top);
        gui::click(dialog, IDOK);
    });
}

TEST_F(DialogTest, ADialogWithoutCaptionShowsItsModalFrame) {
    struct Case {
        const char* name;
        bool framed;
    };
    for (const Case c : {Case{"DBARE", true}, Case{"DTEST", false}}) {
        SCOPED_TRACE(c.name);
        run(c.name, [&](HWND dialog) {
            const QImage image = platform::qt::widgetOf(dialog)->grab().toImage();
            const int middle = image.height() / 2;
            EXPECT_EQ(image.pixelColor(0, middle) == QColor(Qt::black), c.framed);
            EXPECT_EQ(image.pixelColor(1, middle) == QColor(128, 128, 128), c.framed);
            gui::click(dialog, IDOK);
        });
    }
}

TEST_F(DialogTest, UnknownTemplateGivesMinusOneAndLeavesTheOwnerEnabled) {
    EXPECT_EQ(DialogBox(1, "NO-SUCH", owner_, recordingProc), -1);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(DialogTest, FocusGoesToTheFirstTabStopAndItemsAreFoundById) {
    run("DTEST", [&](HWND dialog) {
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101));
        EXPECT_EQ(GetDlgItem(dialog, 55), 0);
        EXPECT_EQ(SendDlgItemMessage(dialog, 55, WM_GETTEXTLENGTH, 0, 0), 0);
        auto* ok = static_cast<QPushButton*>(gui::widget(dialog, IDOK));
        EXPECT_EQ(ok->text().toStdString(), "&OK");
        EXPECT_TRUE(ok->isDefault());
        gui::click(dialog, IDOK);
    });
}

// Refuses the first Not OK with a message box, as a dialog refuses what it was given, and
// records where the focus was when each command came.
struct Refusal {
    std::vector<QWidget*> focusAtCommand;
    int boxes = 0;
};
Refusal refusal;

BOOL refusingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND) {
        return message == WM_INITDIALOG ? TRUE : FALSE;
    }
    refusal.focusAtCommand.push_back(platform::qt::controlWidget(GetFocus()));
    if (wParam == IDCANCEL && refusal.boxes++ == 0) {
        MessageBox(dialog, "Refused.", "caption", MB_ICONINFORMATION);
        return FALSE;
    }
    EndDialog(dialog, 1);
    return TRUE;
}

TEST_F(DialogTest, APushButtonsMnemonicMovesTheFocusToItBeforeItsPush) {
    struct Case {
        const char* name;
        int16_t from;
        int qtKey;
        const char* text;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Alt+N in the edit", 101, Qt::Key_N, "", Qt::AltModifier},
        {"N on another button", 7, Qt::Key_N, "n", Qt::NoModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        refusal = {};
        QWidget* afterBox = nullptr;
        QWidget* notOk = nullptr;
        platform::setOpenedHook([&](const platform::OpenedWindow& w) {
            if (w.name == nullptr) { // the refusal
                platform::answerMessageBox(IDOK);
                return;
            }
            notOk = gui::widget(w.window, IDCANCEL);
            gui::widget(w.window, c.from)->setFocus();
            if (c.modifiers & Qt::AltModifier) {
                // The toolkit's own shortcut of the button's text does not take the key.
                QKeyEvent over(QEvent::ShortcutOverride, c.qtKey, c.modifiers);
                over.ignore();
                QApplication::sendEvent(gui::widget(w.window, c.from), &over);
                EXPECT_TRUE(over.isAccepted());
            }
            gui::key(gui::widget(w.window, c.from), c.qtKey, QString::fromLatin1(c.text),
                     c.modifiers);
            gui::settle();
            afterBox = gui::focused(w.window);
            // Enter now pushes Not OK again, where the focus is.
            gui::press(w.window, Qt::Key_Return);
        });
        DialogBox(1, "DTEST", owner_, refusingProc);
        EXPECT_EQ(refusal.boxes, 2);
        EXPECT_EQ(refusal.focusAtCommand, (std::vector<QWidget*>{notOk, notOk}));
        EXPECT_EQ(afterBox, notOk);
    }
}

} // namespace
