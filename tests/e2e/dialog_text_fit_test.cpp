// Every text of every dialog of the program fits its rectangle in the dialog font, measured on
// the real widgets at the fixed base units.
#include "platform/dialog.h"
#include "platform/qt/qt_control.h"
#include "platform/resource.h"
#include "platform/test_hook.h"
#include "platform/ui/control_state.h"
#include "platform/ui/window_table.h"
#include "platform/window.h"
#include "resources/program_resources.h"
#include "tests/e2e/gui_driver.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

using platform::ui::ControlKind;

BOOL plainProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

// What does not fit, or empty.
std::string misfit(HWND control) {
    const platform::ui::Window* w = platform::ui::findWindow(control);
    const platform::ui::ControlState* s = platform::ui::controlState(control);
    QWidget* widget = platform::qt::controlWidget(control);
    if (!w || !s || !widget) {
        return "no widget";
    }
    const QFontMetrics fm(widget->font());
    const QString text = platform::qt::controlText(w->text, true);
    const int width = widget->width();
    const int height = widget->height();
    int needW = 0;
    int needH = 0;
    switch (s->kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
        // A few pixels each side for the button's bevel.
        needW = fm.horizontalAdvance(text) + 8;
        needH = fm.height() + 4;
        break;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        needW = widget->sizeHint().width();
        needH = fm.height();
        break;
    case ControlKind::GroupBox:
        needW = fm.horizontalAdvance(text) + 16;
        needH = fm.height();
        break;
    case ControlKind::TextLeft:
    case ControlKind::TextCentre: {
        const int align = s->kind == ControlKind::TextCentre ? Qt::AlignHCenter : Qt::AlignLeft;
        const QRect r = fm.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap | align, text);
        needW = r.width();
        needH = r.height();
        break;
    }
    case ControlKind::TextLeftNoWrap:
        needW = fm.horizontalAdvance(text);
        needH = fm.height();
        break;
    default:
        return {};
    }
    if (needW <= width && needH <= height) {
        return {};
    }
    return "\"" + text.toStdString() + "\" needs " + std::to_string(needW) + "x" +
           std::to_string(needH) + " in " + std::to_string(width) + "x" + std::to_string(height);
}

class DialogTextFit : public ::testing::TestWithParam<const char*> {
  protected:
    static void SetUpTestSuite() {
        gui::ensureGui();
        registerProgramResources();
    }
};

TEST_P(DialogTextFit, EveryTextFitsItsRectangle) {
    std::vector<std::string> misfits;
    int measured = 0;
    platform::setOpenedHook([&](const platform::OpenedWindow& opened) {
        for (HWND child : platform::ui::childrenOf(opened.window)) {
            const std::string m = misfit(child);
            ++measured;
            if (!m.empty()) {
                misfits.push_back(m);
            }
        }
        EndDialog(opened.window, 1);
    });
    EXPECT_EQ(DialogBox(1, GetParam(), 0, plainProc), 1);
    platform::setOpenedHook({});
    EXPECT_EQ(static_cast<std::size_t>(measured), platform::findDialog(GetParam())->items.size());
    EXPECT_TRUE(misfits.empty()) << ::testing::PrintToString(misfits);
}

INSTANTIATE_TEST_SUITE_P(ProgramDialogs, DialogTextFit,
                         ::testing::Values("CONFIG", "LAGRESOM", "LISTBOX1", "LISTBOX2", "HELP",
                                           "ABOUT", "VALGFRITT", "PASSPHRASES"));

} // namespace
