// The dialog "Password strength": the five lines of the current profile, the meter of its
// verdict, what screen readers hear of it, its keys, and "Make it strong", which makes the
// profile strong in one step that Save as keeps and Open brings back.
#include "app/panel_commands.h"
#include "generator/batch/password_batch.h"
#include "generator/engines/random_source.h"
#include "generator/rules/look_alikes.h"
#include "generator/rules/password_profile.h"
#include "generator/strength/password_strength.h"
#include "platform/meter.h"
#include "platform/profile_string.h"
#include "platform/tooltip.h"
#include "platform/window.h"
#include "profiles/document_state.h"
#include "shell/shell_state.h"
#include "tests/e2e/journey_fixture.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QListWidget>
#include <array>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

using journeys::JourneyTest;

// Splits the report into the lines the dialog should show, computed from the profile as it stands
// at the call, so a test must call this before anything changes the profile. Each line has to end
// in a line break, the last one too: without it, find gives npos, npos + 1 wraps to 0 and the loop
// starts over.
std::vector<std::string> reportLines(RandomSource source) {
    const std::string report = strengthReport(passwordProfile, source);
    std::vector<std::string> lines;
    for (std::size_t from = 0; from < report.size();) {
        const std::size_t end = report.find('\n', from);
        lines.push_back(report.substr(from, end - from));
        // Steps past the break. For "a\nb\n" from goes 0, 2, 4, and 4 is the size, so no empty
        // line is added at the end.
        from = end + 1;
    }
    return lines;
}

// The ids run in the order of the report's lines, so the result compares with reportLines as a
// whole, and a report with more or fewer than five lines fails too.
std::vector<std::string> shownLines(HWND d) {
    std::vector<std::string> lines;
    for (int16_t id = 101; id <= 105; ++id) {
        lines.push_back(gui::text(d, id));
    }
    return lines;
}

// The window call and the Qt widget must agree that the control is visible. If just one of them
// learned of a change, the tests that expect it to be shown fail.
bool shown(HWND d, int16_t id) {
    return IsWindowVisible(GetDlgItem(d, id)) != 0 && gui::widget(d, id)->isVisible();
}

// Both parameters go out as zero, so this suits messages that only ask the meter something.
// Positions are hundredths of a bit: 10172 stands for 101.72 bits, and the range of 12800 for 128.
LRESULT meter(HWND d, UINT message) {
    return SendDlgItemMessage(d, 107, message, 0, 0);
}

// Reads the INI file, not the setting in memory. A missing key gives "(none)", which keeps it
// apart from an empty value; a value longer than 39 characters is cut.
std::string iniKey(const char* key) {
    std::array<char, 40> value{};
    GetPrivateProfileString("Quorrel", key, "(none)", value.data(), 40, iniPath.data());
    return value.data();
}

class StrengthJourney : public JourneyTest {
  protected:
    // The random source and the look-alikes setting live outside the profile, so they would carry
    // over into the next test. GoogleTest runs this after a failed assertion as well.
    void TearDown() override {
        selectRandomSource(RandomSource::system);
        leaveOutLookAlikes(false);
        JourneyTest::TearDown();
    }
};

TEST_F(StrengthJourney, TheDialogShowsTheFiveLinesAndAPoorMeterWithTheWayOut) {
    // The profile is the same in both rounds; only the source differs, and it alone lowers the
    // meter from 25.43 bits to 16.00. Both are poor.
    for (const RandomSource source : {RandomSource::system, RandomSource::classic}) {
        selectRandomSource(source);
        command(
            IDM_STRENGTH,
            {{"STRENGTH", [source](HWND d) {
                  std::array<char, 40> caption{};
                  GetWindowText(d, caption.data(), 40);
                  EXPECT_STREQ(caption.data(), "Quorrel - Password strength");
                  EXPECT_EQ(shownLines(d), reportLines(source));
                  EXPECT_EQ(gui::text(d, 104), "verdict: poor");
                  EXPECT_EQ(meter(d, MTM_GETRANGE), 12800);
                  EXPECT_EQ(meter(d, MTM_GETPOS), source == RandomSource::classic ? 1600 : 2543);
                  EXPECT_EQ(meter(d, MTM_GETCOLOUR), RGB(255, 0, 0));
                  EXPECT_EQ(gui::text(d, 107), "poor");
                  EXPECT_TRUE(shown(d, 108));
                  EXPECT_TRUE(shown(d, 3));
                  screenshot(d, source == RandomSource::classic ? "STRENGTH-classic" : "STRENGTH");
                  // Enter closes it from OK, which has the focus.
                  EXPECT_EQ(gui::focused(d), gui::widget(d, IDOK));
                  gui::press(d, Qt::Key_Return);
              }}});
    }
    // Esc closes it too, and closing changes nothing.
    const PasswordProfile before = passwordProfile;
    command(IDM_STRENGTH, {{"STRENGTH", [](HWND d) { gui::press(d, Qt::Key_Escape); }}});
    // Compares the whole structure, so a change to any field shows without naming the fields here.
    EXPECT_EQ(std::memcmp(&before, &passwordProfile, sizeof before), 0);
    // Two from the loop and the one closed with Esc.
    EXPECT_EQ(opened().size(), 3u);
}

TEST_F(StrengthJourney, AWeakOrGoodProfileShowsItsColourAndOnlyWeakOffersTheWay) {
    struct Case {
        int16_t length;
        const char* verdict;
        COLORREF colour;
        bool offered;
    };
    // Sixteen strong characters give 101.72 bits in a later test, about 6.36 each, so 8 come to
    // about 50.9 bits and 13 to about 82.6.
    const Case cases[] = {{8, "weak", RGB(255, 255, 0), true}, {13, "good", RGB(0, 128, 0), false}};
    for (const Case& c : cases) {
        // A length other than 0 is used as given; 0, as in the next test but one, leaves the
        // choice to the function.
        makeProfileStrong(passwordProfile, c.length);
        command(IDM_STRENGTH, {{"STRENGTH", [c](HWND d) {
                                    EXPECT_EQ(gui::text(d, 107), c.verdict);
                                    EXPECT_EQ(gui::text(d, 104),
                                              std::string("verdict: ") + c.verdict);
                                    EXPECT_EQ(meter(d, MTM_GETCOLOUR), c.colour);
                                    EXPECT_EQ(shown(d, 3), c.offered);
                                    EXPECT_EQ(shown(d, 108), c.offered);
                                    screenshot(d, std::string("STRENGTH-") + c.verdict);
                                    gui::click(d, IDOK);
                                }}});
    }
}

TEST_F(StrengthJourney, ScreenReadersHearEveryLineAndTheVerdictAsTheMetersValue) {
    command(IDM_STRENGTH,
            {{"STRENGTH", [](HWND d) {
                  for (int16_t id = 101; id <= 105; ++id) {
                      QAccessibleInterface* line =
                          QAccessible::queryAccessibleInterface(gui::widget(d, id));
                      EXPECT_EQ(line->role(), QAccessible::StaticText) << id;
                      EXPECT_EQ(line->text(QAccessible::Name).toStdString(), gui::text(d, id));
                  }
                  QAccessibleInterface* bar =
                      QAccessible::queryAccessibleInterface(gui::widget(d, 107));
                  EXPECT_EQ(bar->role(), QAccessible::ProgressBar);
                  EXPECT_EQ(bar->text(QAccessible::Name).toStdString(), "Strength:");
                  // The value is heard as the verdict, not as 2543; the numbers stay available
                  // through the value interface below.
                  EXPECT_EQ(bar->text(QAccessible::Value).toStdString(), "poor");
                  EXPECT_EQ(bar->text(QAccessible::Description).toStdString(), "poor");
                  ASSERT_NE(bar->valueInterface(), nullptr);
                  EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), 2543);
                  EXPECT_EQ(bar->valueInterface()->maximumValue().toInt(), 12800);
                  gui::click(d, IDOK);
              }}});
}

TEST_F(StrengthJourney, MakeItStrongByKeyboardThenSaveAsAndOpenAgain) {
    // Starts from the classic source, so that finding the system's afterwards shows that the
    // button changed it.
    selectRandomSource(RandomSource::classic);
    const PasswordBatch before = passwordBatch;
    PasswordProfile expected = passwordProfile;
    command(IDM_STRENGTH, {{"STRENGTH", [](HWND d) {
                                // Tab reaches "Make it strong", and Space pushes it.
                                gui::press(d, Qt::Key_Tab);
                                ASSERT_EQ(gui::focused(d), gui::widget(d, 3));
                                gui::press(d, Qt::Key_Space, Qt::NoModifier, " ");
                                EXPECT_EQ(gui::text(d, 101), "password space: 101.72 bits");
                                EXPECT_EQ(gui::text(d, 102),
                                          "generator: 101.72 bits (the system's random generator)");
                                EXPECT_EQ(gui::text(d, 104), "verdict: excellent");
                                // 2^101.72 is about 4.2e30 guesses; at 10^10 a second that is
                                // 4.2e20 seconds, or about 1.3e13 years.
                                EXPECT_EQ(gui::text(d, 105),
                                          "offline guessing: 2^101.72 guesses take "
                                          "1.3e+13 years at 10^10 a second");
                                EXPECT_EQ(meter(d, MTM_GETPOS), 10172);
                                EXPECT_EQ(meter(d, MTM_GETCOLOUR), RGB(0, 128, 0));
                                EXPECT_FALSE(shown(d, 3));
                                EXPECT_FALSE(shown(d, 108));
                                // The focus left the hidden button for OK.
                                EXPECT_EQ(gui::focused(d), gui::widget(d, IDOK));
                                screenshot(d, "STRENGTH-made-strong");
                                gui::press(d, Qt::Key_Return);
                            }}});
    // The one step of the generator (its own test holds it field by field), 16 characters.
    makeProfileStrong(expected, 0);
    EXPECT_EQ(expected.passwordLength, 16);
    EXPECT_EQ(std::memcmp(&expected, &passwordProfile, sizeof expected), 0);
    // The source is not part of the profile, so the comparison above cannot show it; it is checked
    // in memory and then in the INI file.
    EXPECT_EQ(currentRandomSource(), RandomSource::system);
    EXPECT_EQ(iniKey("Random"), "system");
    EXPECT_EQ(platform::areaTooltipAt(mainWindow, 300, 100), "");
    EXPECT_EQ(documentState.isDirty, 1);
    EXPECT_NE(passwordBatch, before);
    for (const auto& slot : passwordBatch) {
        const std::string password(slot.data());
        EXPECT_EQ(password.size(), 16u);
        EXPECT_EQ(password.find_first_not_of(strongCharacters()), std::string::npos) << password;
    }

    command(IDM_SAVEAS, {{"LAGRESOM", [](HWND d) {
                              gui::typeHere(d, "Strong");
                              gui::press(d, Qt::Key_Return);
                          }}});
    EXPECT_EQ(caption(), "Quorrel - Strong");
    // The profile in memory goes back to the default; Open brings the saved one back.
    resetToDefaultProfile();
    command(IDM_OPEN, {{"LISTBOX1", [](HWND d) {
                            gui::clickLine(d, 101, 0);
                            gui::click(d, IDOK);
                        }}});
    EXPECT_EQ(caption(), "Quorrel - Strong");
    // The reset in between means that this match can come only from the saved file.
    EXPECT_EQ(std::memcmp(&expected, &passwordProfile, sizeof expected), 0);
    command(IDM_STRENGTH, {{"STRENGTH", [](HWND d) {
                                EXPECT_EQ(gui::text(d, 107), "excellent");
                                gui::click(d, IDOK);
                            }}});
}

TEST_F(StrengthJourney, WithoutLookAlikesMakeItStrongTakesSeventeen) {
    // Must be set before the button is pushed, since the button picks the length by it.
    leaveOutLookAlikes(true);
    command(IDM_STRENGTH, {{"STRENGTH", [](HWND d) {
                                // Its mnemonic pushes "Make it strong".
                                gui::press(d, Qt::Key_S, Qt::NoModifier, "s");
                                // 17 characters at about 6.25 bits each; 16 would give just under
                                // 100.
                                EXPECT_EQ(gui::text(d, 101), "password space: 106.21 bits");
                                gui::click(d, IDOK);
                            }}});
    EXPECT_EQ(passwordProfile.passwordLength, 17);
    for (const auto& slot : passwordBatch) {
        EXPECT_EQ(std::string(slot.data()).find_first_of("0Oo1Il|"), std::string::npos);
    }
}

TEST_F(StrengthJourney, UnderTheOptionalResetTheNewBatchWaitsForItsPushesOverTheDialog) {
    passwordProfile.reseedPolicy = 3;
    // Steps stand in the order the dialogs open. The reseeding dialogs open while the first step
    // is still running, so they follow it in the queue.
    std::deque<std::pair<std::string, journeys::Step>> steps;
    steps.emplace_back("STRENGTH", [](HWND d) {
        // This click returns only once the whole batch is drawn, which takes one nested dialog for
        // each slot.
        gui::click(d, 3);
        // The eight pushes are done; this dialog is still the one open.
        EXPECT_EQ(dialogActive, 1);
        EXPECT_EQ(gui::text(d, 104), "verdict: excellent");
        gui::click(d, IDOK);
    });
    for (int i = 0; i < kBatchSlots; ++i) {
        steps.emplace_back("VALGFRITT", [](HWND d) { gui::click(d, IDOK); });
    }
    command(IDM_STRENGTH, steps);
    EXPECT_EQ(dialogActive, 0);
    EXPECT_EQ(passwordProfile.reseedPolicy, 3) << "the other fields stay";
    // The last slot has the new length, so the batch was drawn to its end.
    EXPECT_EQ(std::strlen(passwordBatch[7].data()), 16u);
}

} // namespace
