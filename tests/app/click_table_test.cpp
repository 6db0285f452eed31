// One click on the image buttons of the real main window, row by row of its state table.
#include "app/image_buttons.h"
#include "platform/window.h"
#include "shell/shell_state.h"
#include "tests/app/shell_fixture.h"

#include <vector>

namespace {

using MouseAction = shell_testing::Mouse;
using shell_testing::MainWindowTest;

struct Step {
    MouseAction action;
    int x, y;
};

struct ClickCase {
    const char* name;
    uint16_t dialogActive;
    std::vector<Step> steps;
    std::vector<WPARAM> posted;
    bool pressedAtEnd;  // the safe's face after the steps
    bool capturedAtEnd; // the main window holds the mouse capture after the steps
};

constexpr int inX = 80, inY = 120;    // inside the safe
constexpr int outX = 300, outY = 120; // the password panel: no button

const ClickCase kCases[] = {
    {"press and release inside",
     0,
     {{MouseAction::Press, inX, inY}, {MouseAction::Release, inX, inY}},
     {IDB_NEXT},
     false,
     false},
    {"press holds the button down and takes the capture",
     0,
     {{MouseAction::Press, inX, inY}},
     {},
     true,
     true},
    {"drag out pops it up",
     0,
     {{MouseAction::Press, inX, inY}, {MouseAction::Move, outX, outY}},
     {},
     false,
     true},
    {"drag out and back pushes it down again",
     0,
     {{MouseAction::Press, inX, inY},
      {MouseAction::Move, outX, outY},
      {MouseAction::Move, inX, inY}},
     {},
     true,
     true},
    {"drag out and back, release inside posts once",
     0,
     {{MouseAction::Press, inX, inY},
      {MouseAction::Move, outX, outY},
      {MouseAction::Move, inX, inY},
      {MouseAction::Release, inX, inY}},
     {IDB_NEXT},
     false,
     false},
    {"release outside posts nothing",
     0,
     {{MouseAction::Press, inX, inY},
      {MouseAction::Move, outX, outY},
      {MouseAction::Release, outX, outY}},
     {},
     false,
     false},
    {"captured pointer left of and above the window",
     0,
     {{MouseAction::Press, inX, inY},
      {MouseAction::Move, -30, -40},
      {MouseAction::Release, -30, -40}},
     {},
     false,
     false},
    {"press outside every button takes the capture",
     0,
     {{MouseAction::Press, outX, outY}},
     {},
     false,
     true},
    {"press outside, release on the safe posts nothing",
     0,
     {{MouseAction::Press, outX, outY},
      {MouseAction::Move, inX, inY},
      {MouseAction::Release, inX, inY}},
     {},
     false,
     false},
    {"press on the first column hits nothing",
     0,
     {{MouseAction::Press, 11, inY}, {MouseAction::Release, 11, inY}},
     {},
     false,
     false},
    {"press on the first row hits nothing",
     0,
     {{MouseAction::Press, inX, 47}, {MouseAction::Release, inX, 47}},
     {},
     false,
     false},
    {"press on the column left + width hits nothing",
     0,
     {{MouseAction::Press, 162, inY}, {MouseAction::Release, 162, inY}},
     {},
     false,
     false},
    {"press on the first inside corner hits",
     0,
     {{MouseAction::Press, 12, 48}, {MouseAction::Release, 12, 48}},
     {IDB_NEXT},
     false,
     false},
    {"press on the row top + height hits nothing",
     0,
     {{MouseAction::Press, inX, 203}, {MouseAction::Release, inX, 203}},
     {},
     false,
     false},
    {"press on the last inside corner hits",
     0,
     {{MouseAction::Press, 161, 202}, {MouseAction::Release, 161, 202}},
     {IDB_NEXT},
     false,
     false},
    {"moving inside draws nothing new and posts once",
     0,
     {{MouseAction::Press, inX, inY},
      {MouseAction::Move, inX + 5, inY + 5},
      {MouseAction::Release, inX + 5, inY + 5}},
     {IDB_NEXT},
     false,
     false},
    {"double click counts as a second press",
     0,
     {{MouseAction::Press, inX, inY},
      {MouseAction::Release, inX, inY},
      {MouseAction::DoubleClick, inX, inY},
      {MouseAction::Release, inX, inY}},
     {IDB_NEXT, IDB_NEXT},
     false,
     false},
    {"top bar posts Help",
     0,
     {{MouseAction::Press, 200, 20}, {MouseAction::Release, 200, 20}},
     {IDB_HELP},
     false,
     false},
    {"bottom bar posts the options",
     0,
     {{MouseAction::Press, 200, 225}, {MouseAction::Release, 200, 225}},
     {IDB_OPTIONS},
     false,
     false},
    {"press while a dialog runs is ignored", 1, {{MouseAction::Press, inX, inY}}, {}, false, false},
    {"release while a dialog runs clears and releases",
     1,
     {{MouseAction::Press, inX, inY}, {MouseAction::Release, inX, inY}},
     {},
     false,
     false},
};

class ClickTable : public MainWindowTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTable, Row) {
    const ClickCase& c = GetParam();
    dialogActive = c.dialogActive;
    std::vector<WPARAM> posted;
    for (const Step& s : c.steps) {
        shell_testing::mouse(mainWindow, s.action, s.x, s.y);
        const std::vector<WPARAM> got = pumpKeepingClicks();
        posted.insert(posted.end(), got.begin(), got.end());
    }
    dialogActive = 0;
    EXPECT_EQ(posted, c.posted);
    EXPECT_EQ(drawnPressed(11, 47), c.pressedAtEnd);
    EXPECT_EQ(GetCapture() == mainWindow, c.capturedAtEnd);
    if (!c.capturedAtEnd) {
        EXPECT_EQ(pressedButton, 0);
        EXPECT_EQ(pointerOutside, 0);
    }
    // The other two buttons are never touched by a click on the safe.
    if (c.posted.empty() || c.posted.front() == IDB_NEXT) {
        EXPECT_FALSE(drawnPressed(11, 9));
        EXPECT_FALSE(drawnPressed(11, 212));
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ClickTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ClickCase>& info) {
                             std::string n = info.param.name;
                             for (char& ch : n) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return n;
                         });

TEST_F(MainWindowTest, RepaintWhileHeldShowsTheButtonReleased) {
    shell_testing::mouse(mainWindow, MouseAction::Press, inX, inY);
    pumpKeepingClicks();
    ASSERT_TRUE(drawnPressed(11, 47));
    InvalidateRect(mainWindow, nullptr, 1);
    pumpKeepingClicks();
    EXPECT_FALSE(drawnPressed(11, 47));
    // Leaving and coming back draws it pressed again.
    shell_testing::mouse(mainWindow, MouseAction::Move, outX, outY);
    shell_testing::mouse(mainWindow, MouseAction::Move, inX, inY);
    pumpKeepingClicks();
    EXPECT_TRUE(drawnPressed(11, 47));
    shell_testing::mouse(mainWindow, MouseAction::Release, inX, inY);
    EXPECT_EQ(pumpKeepingClicks(), std::vector<WPARAM>{IDB_NEXT});
}

} // namespace
