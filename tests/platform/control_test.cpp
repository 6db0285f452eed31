// The dialog controls: their messages, and what the user does to their widgets.
#include "platform/dialog.h"
#include "platform/meter.h"
#include "platform/qt/qt_control_widgets.h"
#include "platform/resource.h"
#include "platform/test_hook.h"
#include "platform/ui/control_state.h"
#include "platform/window.h"
#include "tests/e2e/gui_driver.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr DialogItemTemplate items[] = {
    {101, "EDIT", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 4, 4, 100, 12, ""},
    {102, "EDIT", WS_BORDER | WS_TABSTOP | ES_UPPERCASE, 4, 20, 100, 12, ""},
    {103, "LISTBOX", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 4, 36, 80, 60, ""},
    {104, "LISTBOX", WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL, 90, 36, 80, 60, ""},
    {105, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 110, 4, 60, 10, "Check"},
    {106, "BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 110, 16, 60, 10, "One"},
    {107, "BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, 110, 26, 60, 10, "Two"},
    {-1, "STATIC", SS_LEFT, 4, 100, 160, 20, "First\rsecond && third"},
    {108, "BUTTON", BS_GROUPBOX, 4, 124, 100, 30, " Group "},
    {109, "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 110, 130, 60, 14, "&Push"},
    {110, "METER", 0, 110, 40, 60, 10, "half"},
};
constexpr DialogTemplate controls{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                  0,
                                  0,
                                  180,
                                  160,
                                  "Controls",
                                  "System",
                                  8,
                                  items};

std::vector<std::pair<WPARAM, LPARAM>> commands;

BOOL commandProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        commands.emplace_back(wParam, lParam);
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

class ControlTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        gui::ensureGui();
        platform::registerDialog("CTEST", controls);
    }
    void SetUp() override { commands.clear(); }
    void TearDown() override { platform::setOpenedHook({}); }
    // Runs the dialog with `drive` once it shows, then ends it.
    void run(std::function<void(HWND)> drive) {
        platform::setOpenedHook([drive](const platform::OpenedWindow& w) {
            drive(w.window);
            EndDialog(w.window, 1);
        });
        ASSERT_EQ(DialogBox(1, "CTEST", 0, commandProc), 1);
    }
    static LRESULT send(HWND d, int16_t id, UINT m, WPARAM wp = 0, LPARAM lp = 0) {
        return SendDlgItemMessage(d, id, m, wp, lp);
    }
    static std::string lineText(HWND d, int16_t id, int16_t line) {
        char buffer[256] = {};
        EXPECT_GE(send(d, id, LB_GETTEXT, static_cast<WPARAM>(line), textParam(buffer)), 0);
        return buffer;
    }
};

TEST_F(ControlTest, EditLimitHoldsBackTypingButNotSetText) {
    run([](HWND d) {
        send(d, 101, EM_LIMITTEXT, 5);
        send(d, 101, WM_SETTEXT, 0, textParam("longer than five"));
        EXPECT_EQ(gui::text(d, 101), "longer than five");
        EXPECT_EQ(send(d, 101, EM_GETMODIFY), 0);
        // The text may shrink but not grow past the limit again.
        auto* e = static_cast<QLineEdit*>(gui::widget(d, 101));
        e->end(false);
        gui::key(e, Qt::Key_Backspace);
        EXPECT_EQ(gui::text(d, 101), "longer than fiv");
        gui::type(e, "x");
        EXPECT_EQ(gui::text(d, 101), "longer than fiv");
        EXPECT_NE(send(d, 101, EM_GETMODIFY), 0);
        gui::clear(e);
        gui::type(e, "abcdefgh");
        EXPECT_EQ(gui::text(d, 101), "abcde");
        // WM_GETTEXT takes the buffer size: at most size - 1 characters and a zero.
        char buffer[4] = {'?', '?', '?', '?'};
        EXPECT_EQ(send(d, 101, WM_GETTEXT, 4, textParam(buffer)), 3);
        EXPECT_STREQ(buffer, "abc");
        send(d, 101, WM_SETTEXT, 0, textParam("set"));
        EXPECT_EQ(send(d, 101, EM_GETMODIFY), 0);
    });
    // Typing notifies the dialog with EN_CHANGE.
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front().first, 101);
    EXPECT_EQ(HIWORD(commands.front().second), EN_CHANGE);
}

TEST_F(ControlTest, UppercaseEditTurnsTypedLettersToCapitals) {
    run([](HWND d) {
        gui::type(gui::widget(d, 102), "ab1\xc3\xa4\xc3\xbf\xc5\xa1");
        EXPECT_EQ(gui::text(d, 102), "AB1\xc3\x84\xc5\xb8\xc5\xa0");
        send(d, 102, WM_SETTEXT, 0, textParam("set low"));
        EXPECT_EQ(gui::text(d, 102), "set low");
    });
}

TEST_F(ControlTest, OnlyAScrollingEditTakesMoreThanItsWidthShows) {
    run([](HWND d) {
        const std::string wide(80, 'W');
        for (const int16_t id : {101, 102}) {
            gui::type(gui::widget(d, id), wide);
        }
        EXPECT_EQ(gui::text(d, 101), wide);
        // 102 has no ES_AUTOHSCROLL: typing stops where the field is full.
        auto* e = static_cast<QLineEdit*>(gui::widget(d, 102));
        const std::string taken = gui::text(d, 102);
        EXPECT_GT(taken.size(), 5u);
        EXPECT_LT(taken.size(), wide.size());
        EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()), e->width());
        // A text set by the program is not cut, and it can still shrink.
        send(d, 102, WM_SETTEXT, 0, textParam(wide.c_str()));
        e->end(false);
        gui::key(e, Qt::Key_Backspace);
        EXPECT_EQ(gui::text(d, 102), wide.substr(1));
    });
}

TEST_F(ControlTest, TypingOverASelectionWithTheSameTextIsAnEdit) {
    run([](HWND d) {
        send(d, 101, WM_SETTEXT, 0, textParam("7"));
        auto* e = static_cast<QLineEdit*>(gui::widget(d, 101));
        e->selectAll();
        gui::type(e, "7");
        EXPECT_EQ(gui::text(d, 101), "7");
        EXPECT_NE(send(d, 101, EM_GETMODIFY), 0);
    });
}

TEST_F(ControlTest, ASetTextShowsFromItsFirstCharacter) {
    run([](HWND d) {
        auto* e = static_cast<QLineEdit*>(gui::widget(d, 101));
        gui::type(e, "typed");
        send(d, 101, WM_SETTEXT, 0, textParam(std::string(200, 'x').c_str()));
        EXPECT_EQ(e->cursorPosition(), 0);
    });
}

// A walk of caret keys through "Alpha", first offered whole with the caret at its end, and
// where the selection (anchor, caret) is after each key.
struct CaretStep {
    int key;
    Qt::KeyboardModifiers modifiers;
    int anchor;
    int caret;
};

TEST_F(ControlTest, ASingleLineEditsArrowsMoveTheCaretAsWindowsEditControlsDo) {
    constexpr auto none = Qt::NoModifier;
    constexpr auto shift = Qt::ShiftModifier;
    const CaretStep walk[] = {
        {Qt::Key_Left, none, 4, 4},  {Qt::Key_Left, none, 3, 3},   {Qt::Key_Up, none, 2, 2},
        {Qt::Key_Up, none, 1, 1},    {Qt::Key_Down, none, 2, 2},   {Qt::Key_Up, shift, 2, 1},
        {Qt::Key_Up, shift, 2, 0},   {Qt::Key_Down, shift, 2, 1},  {Qt::Key_Right, none, 2, 2},
        {Qt::Key_Left, shift, 2, 1}, {Qt::Key_Left, shift, 2, 0},  {Qt::Key_Left, none, 0, 0},
        {Qt::Key_Home, none, 0, 0},  {Qt::Key_Right, shift, 0, 1}, {Qt::Key_Right, shift, 0, 2},
        {Qt::Key_Right, none, 3, 3}, {Qt::Key_End, none, 5, 5},    {Qt::Key_Home, shift, 5, 0},
        {Qt::Key_Right, none, 1, 1}, {Qt::Key_Home, none, 0, 0},   {Qt::Key_End, shift, 0, 5},
        {Qt::Key_Left, none, 4, 4},  {Qt::Key_Down, shift, 4, 5},
    };
    run([&](HWND d) {
        send(d, 101, WM_SETTEXT, 0, textParam("Alpha"));
        platform::ui::focusDialogControl(GetDlgItem(d, 101));
        auto* e = static_cast<QLineEdit*>(gui::widget(d, 101));
        EXPECT_EQ(e->selectedText(), "Alpha");
        EXPECT_EQ(e->cursorPosition(), 5);
        int step = 0;
        for (const CaretStep& s : walk) {
            gui::key(e, s.key, {}, s.modifiers);
            const int caret = e->cursorPosition();
            const int anchor = !e->hasSelectedText()          ? caret
                               : caret == e->selectionStart() ? e->selectionEnd()
                                                              : e->selectionStart();
            EXPECT_EQ(anchor, s.anchor) << "step " << step;
            EXPECT_EQ(caret, s.caret) << "step " << step;
            ++step;
        }
        EXPECT_EQ(gui::text(d, 101), "Alpha");
    });
}

TEST_F(ControlTest, ListKeepsInsertionOrderAndReportsItsSelection) {
    run([this](HWND d) {
        send(d, 103, LB_INSERTSTRING, static_cast<WPARAM>(-1), textParam("zeta"));
        send(d, 103, LB_INSERTSTRING, static_cast<WPARAM>(-1), textParam("alpha"));
        EXPECT_EQ(send(d, 103, LB_INSERTSTRING, 1, textParam("mid")), 1);
        send(d, 103, LB_INSERTSTRING, static_cast<WPARAM>(-1), textParam(""));
        EXPECT_EQ(send(d, 103, LB_GETCOUNT), 4);
        EXPECT_EQ(lineText(d, 103, 0), "zeta");
        EXPECT_EQ(lineText(d, 103, 1), "mid");
        EXPECT_EQ(lineText(d, 103, 2), "alpha");
        EXPECT_EQ(send(d, 103, LB_GETTEXT, 9, 0), LB_ERR);
        EXPECT_EQ(send(d, 103, LB_GETCURSEL), LB_ERR);
        EXPECT_EQ(send(d, 103, LB_GETSELCOUNT), 0);
        gui::clickLine(d, 103, 2);
        EXPECT_EQ(send(d, 103, LB_GETCURSEL), 2);
        EXPECT_EQ(send(d, 103, LB_GETSELCOUNT), 1);
        gui::clickLine(d, 103, 0, true); // a single-selection list keeps one line
        EXPECT_EQ(send(d, 103, LB_GETSELCOUNT), 1);
        EXPECT_EQ(send(d, 103, LB_GETSEL, 0), 1);
        EXPECT_EQ(send(d, 103, LB_GETSEL, 2), 0);
        commands.clear();
        gui::doubleClickLine(d, 103, 1);
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands.back().first, 103);
        EXPECT_EQ(HIWORD(commands.back().second), LBN_DBLCLK);
    });
}

TEST_F(ControlTest, ExtendedListSelectsManyLines) {
    run([](HWND d) {
        for (const char* line : {"a", "b", "c", "d"}) {
            send(d, 104, LB_INSERTSTRING, static_cast<WPARAM>(-1), textParam(line));
        }
        gui::clickLine(d, 104, 0);
        gui::clickLine(d, 104, 2, true);
        gui::clickLine(d, 104, 3, true);
        EXPECT_EQ(send(d, 104, LB_GETSELCOUNT), 3);
        const std::vector<LRESULT> marks{send(d, 104, LB_GETSEL, 0), send(d, 104, LB_GETSEL, 1),
                                         send(d, 104, LB_GETSEL, 2), send(d, 104, LB_GETSEL, 3)};
        EXPECT_EQ(marks, (std::vector<LRESULT>{1, 0, 1, 1}));
        send(d, 104, LB_SETSEL, FALSE, -1);
        EXPECT_EQ(send(d, 104, LB_GETSELCOUNT), 0);
    });
}

TEST_F(ControlTest, CheckBoxTogglesAndRadioButtonsCheckOnlyThemselves) {
    run([](HWND d) {
        gui::click(d, 105);
        EXPECT_EQ(IsDlgButtonChecked(d, 105), BST_CHECKED);
        gui::click(d, 105);
        EXPECT_EQ(IsDlgButtonChecked(d, 105), BST_UNCHECKED);
        gui::click(d, 106);
        gui::click(d, 107);
        EXPECT_EQ(IsDlgButtonChecked(d, 106), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, 107), BST_CHECKED);
        gui::click(d, 107); // a checked radio button stays checked
        EXPECT_EQ(IsDlgButtonChecked(d, 107), BST_CHECKED);
        CheckRadioButton(d, 106, 107, 106);
        EXPECT_EQ(IsDlgButtonChecked(d, 107), BST_UNCHECKED);
        EXPECT_FALSE(static_cast<QAbstractButton*>(gui::widget(d, 107))->isChecked());
        CheckDlgButton(d, 105, BST_CHECKED);
        EXPECT_TRUE(static_cast<QCheckBox*>(gui::widget(d, 105))->isChecked());
        EnableWindow(GetDlgItem(d, 105), FALSE);
        EXPECT_FALSE(gui::widget(d, 105)->isEnabled());
        gui::click(d, 105); // a disabled box does not change
        EXPECT_EQ(IsDlgButtonChecked(d, 105), BST_CHECKED);
    });
    const std::vector<WPARAM> ids = [] {
        std::vector<WPARAM> out;
        for (const auto& [id, lParam] : commands) {
            EXPECT_EQ(HIWORD(lParam), BN_CLICKED);
            out.push_back(id);
        }
        return out;
    }();
    EXPECT_EQ(ids, (std::vector<WPARAM>{105, 105, 106, 107, 107}));
}

TEST_F(ControlTest, StaticTextBreaksAtCarriageReturnsAndShowsSingleAmpersands) {
    struct Case {
        const char* in;
        const char* shown;
    };
    for (const Case c : {Case{"a\rb", "a\nb"}, Case{"a\r\nb", "a\nb"}, Case{"x && y", "x & y"},
                         Case{"&OK", "OK"}, Case{"\r\rz", "\n\nz"}}) {
        EXPECT_EQ(platform::qt::controlText(c.in, true).toStdString(), c.shown) << c.in;
    }
    run([](HWND d) {
        for (HWND child : platform::ui::childrenOf(d)) {
            if (auto* label = qobject_cast<QLabel*>(platform::qt::controlWidget(child))) {
                EXPECT_EQ(label->text().toStdString(), "First\nsecond & third");
            }
        }
    });
}

TEST_F(ControlTest, BordersAreBlackLinesAndAGroupBoxTitleInterruptsItsTopLine) {
    run([](HWND d) {
        for (const int16_t id : {101, 103, 104}) {
            const QImage image = gui::widget(d, id)->grab().toImage();
            EXPECT_EQ(image.pixelColor(0, image.height() / 2), QColor(Qt::black)) << id;
            EXPECT_EQ(image.pixelColor(image.width() / 2, 0), QColor(Qt::black)) << id;
        }
        QWidget* group = gui::widget(d, 108);
        const QImage image = group->grab().toImage();
        const int lineY = QFontMetrics(group->font()).height() / 2;
        EXPECT_EQ(image.pixelColor(0, image.height() / 2), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(image.width() - 1, lineY), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() - 1), QColor(Qt::black));
        // The title's leading space leaves a gap in the top line.
        EXPECT_NE(image.pixelColor(QFontMetrics(group->font()).averageCharWidth() + 1, lineY),
                  QColor(Qt::black));
    });
}

QImage pictureOf(HWND d, int16_t id) {
    gui::settle();
    return gui::widget(d, id)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels that differ between a control with the focus and without it.
struct Mark {
    int pixels = 0;
    int notInverted = 0; // pixels that are not the inverse of what they were
    QRect bounds;
};

Mark markBetween(const QImage& without, const QImage& with) {
    Mark m;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            const QRgb a = without.pixel(x, y);
            const QRgb b = with.pixel(x, y);
            if (a == b) {
                continue;
            }
            ++m.pixels;
            m.bounds |= QRect(x, y, 1, 1);
            if (b != qRgb(255 - qRed(a), 255 - qGreen(a), 255 - qBlue(a))) {
                ++m.notInverted;
            }
        }
    }
    return m;
}

TEST_F(ControlTest, TheFocusShowsAsADottedMarkThatInvertsWhatItCoversAndGoesWithTheFocus) {
    struct Case {
        const char* name;
        int16_t id;
        int32_t selectedLine; // a list's line selected first, -1 none
    };
    const Case cases[] = {
        {"check box", 105, -1},
        {"radio button", 106, -1},
        {"push button", 109, -1},
        {"the caret line of a list, not selected", 104, -1},
        {"a selected line of a list", 103, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run([&c](HWND d) {
            for (const int16_t list : {103, 104}) {
                for (const char* line : {"alpha", "beta", "gamma"}) {
                    send(d, list, LB_INSERTSTRING, static_cast<WPARAM>(-1), textParam(line));
                }
            }
            if (c.selectedLine >= 0) {
                send(d, c.id, LB_SETCURSEL, static_cast<WPARAM>(c.selectedLine));
            }
            const HWND control = GetDlgItem(d, c.id);
            QWidget* w = gui::widget(d, c.id);
            platform::ui::focusDialogControl(GetDlgItem(d, 101));
            const QImage unfocused = pictureOf(d, c.id);
            // A push button with the focus also shows as the default one: the mark is what
            // the focus adds to that.
            auto* button = qobject_cast<QPushButton*>(w);
            if (button) {
                button->setDefault(true);
            }
            const QImage without = pictureOf(d, c.id);
            platform::ui::focusDialogControl(control);
            ASSERT_TRUE(w->hasFocus());
            const QImage with = pictureOf(d, c.id);
            const Mark m = markBetween(without, with);
            EXPECT_GT(m.pixels, 20);
            EXPECT_EQ(m.notInverted, 0);
            // A dotted line: no two marked pixels side by side along its edge.
            EXPECT_LE(m.pixels, m.bounds.width() + m.bounds.height() + 2);
            if (auto* list = qobject_cast<QListWidget*>(w)) {
                // Round the whole caret line (the first while none is chosen).
                const int line = c.selectedLine >= 0 ? c.selectedLine : 0;
                const QRect lineRect =
                    list->visualItemRect(list->item(line)).translated(list->viewport()->pos());
                EXPECT_EQ(m.bounds.top(), lineRect.top());
                EXPECT_EQ(m.bounds.bottom(), lineRect.bottom());
                EXPECT_EQ(m.bounds.width(), list->viewport()->width());
            } else if (button) {
                // Inside the edge of the button.
                EXPECT_EQ(m.bounds, w->rect().adjusted(3, 3, -3, -3));
            } else {
                // Round the text, right of the box or the circle.
                const QFontMetrics metrics(w->font());
                EXPECT_GT(m.bounds.left(), metrics.height() / 2);
                EXPECT_GE(m.bounds.height(), metrics.height());
                EXPECT_LT(m.bounds.height(), w->height());
                EXPECT_GE(m.bounds.width(), metrics.horizontalAdvance(QString::fromLatin1(
                                                platform::ui::findWindow(control)->text.c_str())));
            }
            // The mark goes with the focus.
            platform::ui::focusDialogControl(GetDlgItem(d, 101));
            EXPECT_TRUE(pictureOf(d, c.id) == unfocused);
        });
    }
}

TEST_F(ControlTest, CapitalsOfCodePage1252) {
    struct Case {
        unsigned char in, out;
    };
    for (const Case c :
         {Case{'a', 'A'}, Case{'z', 'Z'}, Case{'A', 'A'}, Case{'1', '1'}, Case{0xE4, 0xC4},
          Case{0xF7, 0xF7}, Case{0xFF, 0x9F}, Case{0x9A, 0x8A}, Case{0xDF, 0xDF}}) {
        EXPECT_EQ(static_cast<unsigned char>(platform::ui::upperCp1252(static_cast<char>(c.in))),
                  c.out)
            << int(c.in);
    }
}

} // namespace

namespace {
TEST_F(ControlTest, AMeterFillsItsShareOfTheBarInItsColourAndTakesNoFocus) {
    run([](HWND d) {
        EXPECT_EQ(SendDlgItemMessage(d, 110, MTM_GETRANGE, 0, 0), 100);
        EXPECT_EQ(SendDlgItemMessage(d, 110, MTM_GETPOS, 0, 0), 0);
        SendDlgItemMessage(d, 110, MTM_SETRANGE, 200, 0);
        SendDlgItemMessage(d, 110, MTM_SETPOS, 100, 0);
        SendDlgItemMessage(d, 110, MTM_SETCOLOUR, 0, static_cast<LPARAM>(RGB(255, 255, 0)));
        EXPECT_EQ(SendDlgItemMessage(d, 110, MTM_GETRANGE, 0, 0), 200);
        EXPECT_EQ(SendDlgItemMessage(d, 110, MTM_GETPOS, 0, 0), 100);
        EXPECT_EQ(SendDlgItemMessage(d, 110, MTM_GETCOLOUR, 0, 0), RGB(255, 255, 0));
        // A range of 0 would fill nothing ever; it is 1.
        SendDlgItemMessage(d, 110, MTM_SETRANGE, 0, 0);
        EXPECT_EQ(SendDlgItemMessage(d, 110, MTM_GETRANGE, 0, 0), 1);
        SendDlgItemMessage(d, 110, MTM_SETRANGE, 200, 0);
        auto* bar = static_cast<platform::qt::MeterBar*>(gui::widget(d, 110));
        EXPECT_EQ(bar->valueText().toStdString(), "half");
        EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);
        const QImage shown = bar->grab().toImage();
        const int middle = shown.height() / 2;
        const int inside = shown.width() - 2; // within the black frame
        EXPECT_EQ(shown.pixelColor(0, middle), QColor(0, 0, 0));
        EXPECT_EQ(shown.pixelColor(1, middle), QColor(255, 255, 0));
        EXPECT_EQ(shown.pixelColor(inside / 2, middle), QColor(255, 255, 0));
        EXPECT_EQ(shown.pixelColor(inside / 2 + 2, middle), QColor(192, 192, 192));
        // Beyond the range the bar is full.
        SendDlgItemMessage(d, 110, MTM_SETPOS, 500, 0);
        EXPECT_EQ(bar->grab().toImage().pixelColor(inside, middle), QColor(255, 255, 0));
    });
}
} // namespace
