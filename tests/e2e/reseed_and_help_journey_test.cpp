// The optional reseeding: eight "VALGFRITT" dialogs per batch, the panel cleared before the
// first and each password on its line as it is drawn. Help and About as they show.
#include "generator/batch/password_batch.h"
#include "generator/rules/password_profile.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "shell/shell_state.h"
#include "tests/e2e/journey_fixture.h"

namespace {

using journeys::JourneyTest;
using journeys::Step;

// Whether the line of slot k shows any text: a pixel of its row, inside the panel's frame,
// that is not the panel's grey.
bool lineInked(int k) {
    const int top = 66 + 15 * k;
    for (int16_t y = static_cast<int16_t>(top); y < top + 15; ++y) {
        for (int16_t x = 214; x < 440; ++x) {
            COLORREF c = 0;
            if (platform::clientPixel(mainWindow, x, y, &c) && c != RGB(192, 192, 192)) {
                return true;
            }
        }
    }
    return false;
}

class ReseedJourney : public JourneyTest {};

TEST_F(ReseedJourney, OptionalReseedAsksBeforeEachPasswordAndPaintsItsLine) {
    std::deque<std::pair<std::string, Step>> steps;
    steps.emplace_back("CONFIG", [](HWND d) {
        gui::click(d, 119);
        gui::click(d, IDOK);
    });
    std::vector<std::vector<bool>> inked;
    for (int i = 0; i < 8; ++i) {
        steps.emplace_back("VALGFRITT", [i, &inked](HWND d) {
            if (i == 0) {
                screenshot(d, "VALGFRITT");
                RECT r{};
                GetWindowRect(d, &r);
                EXPECT_EQ(r.top, 0);
                EXPECT_EQ(r.left, (screenWidth - (r.right - r.left)) / 2);
                EXPECT_TRUE(platform::isTopmost(d));
            }
            std::vector<bool> lines;
            for (int k = 0; k < 8; ++k) {
                lines.push_back(lineInked(k));
            }
            inked.push_back(lines);
            // Esc is not handled: only the button goes on.
            gui::key(gui::widget(d, IDOK), Qt::Key_Escape);
            gui::settle();
            EXPECT_TRUE(IsWindowVisible(d));
            gui::click(d, IDOK);
        });
    }
    command(IDM_OPTIONS, std::move(steps));
    EXPECT_EQ(passwordProfile.reseedPolicy, 3);
    ASSERT_EQ(inked.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(inked[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)], k < i)
                << "dialog " << i << ", line " << k;
        }
    }
    for (int k = 0; k < 8; ++k) {
        EXPECT_TRUE(lineInked(k)) << k;
        EXPECT_EQ(std::string(passwordBatch[static_cast<std::size_t>(k)].data()).size(), 7u);
    }
}

TEST_F(ReseedJourney, HelpAndAboutShowAndCloseWithTheirButtons) {
    command(IDM_ABOUT, {{"ABOUT", [](HWND d) {
                             screenshot(d, "ABOUT");
                             gui::key(gui::widget(d, IDOK), Qt::Key_Return);
                             gui::settle();
                         }}});
    command(IDM_HELP, {{"HELP", [](HWND d) {
                            screenshot(d, "HELP");
                            gui::key(gui::widget(d, IDOK), Qt::Key_Escape);
                            gui::settle();
                            EXPECT_TRUE(IsWindowVisible(d));
                            gui::click(d, IDOK);
                        }}});
    EXPECT_EQ(opened(), (std::vector<std::string>{"ABOUT", "HELP"}));
}

} // namespace
