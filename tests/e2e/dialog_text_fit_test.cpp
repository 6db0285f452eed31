// Every text of every dialog of the program fits its rectangle in the dialog font, measured on
// the real widgets at the fixed base units: the templates' texts and those the procedures write.
#include "app/help_about.h"
#include "app/strength_dialog.h"
#include "generator/engines/random_source.h"
#include "generator/rules/default_pools.h"
#include "generator/rules/password_profile.h"
#include "generator/rules/strong_profile.h"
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

// The texts the procedures write over the template's fit too: Help's technical text under
// either generator, and the strength lines of profiles weak and strong.
TEST(DialogTextFitAsWritten, TheHelpAndStrengthTextsOfTheProcedures) {
    gui::ensureGui();
    registerProgramResources();
    std::vector<std::string> misfits;
    int dialogs = 0;
    platform::setOpenedHook([&](const platform::OpenedWindow& opened) {
        ++dialogs;
        for (HWND child : platform::ui::childrenOf(opened.window)) {
            if (const std::string m = misfit(child); !m.empty()) {
                misfits.push_back(m);
            }
        }
        EndDialog(opened.window, 1);
    });
    for (const RandomSource source : {RandomSource::classic, RandomSource::system}) {
        selectRandomSource(source);
        DialogBox(1, "HELP", 0, PROCHJELP);
        resetToDefaultProfile();
        DialogBox(1, "STRENGTH", 0, PROCSTRENGTH);
        makeProfileStrong(passwordProfile, 25);
        DialogBox(1, "STRENGTH", 0, PROCSTRENGTH);
        // Random lengths of 1 to 25 from all 84 characters, the longest figures there are.
        makeProfileStrong(passwordProfile, 25);
        passwordProfile.createMethod = 1;
        setProfileText(passwordProfile.validChars, std::string(poolAllMixed));
        DialogBox(1, "STRENGTH", 0, PROCSTRENGTH);
    }
    platform::setOpenedHook({});
    resetToDefaultProfile();
    EXPECT_EQ(dialogs, 8);
    EXPECT_TRUE(misfits.empty()) << ::testing::PrintToString(misfits);
}

INSTANTIATE_TEST_SUITE_P(ProgramDialogs, DialogTextFit,
                         ::testing::Values("CONFIG", "LAGRESOM", "LISTBOX1", "LISTBOX2", "HELP",
                                           "ABOUT", "VALGFRITT", "STRENGTH", "PASSPHRASES"));

} // namespace
