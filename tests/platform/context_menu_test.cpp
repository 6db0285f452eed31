// Context menus: a right click queues WM_CONTEXTMENU for an enabled window only; a test handler
// answers showContextMenu; the key state that the main window reads for Ctrl and Shift.
#include "platform/context_menu.h"
#include "platform/keyboard.h"
#include "platform/ui/context_menu_input.h"
#include "platform/ui/input.h"
#include "tests/platform/ui_test_support.h"

namespace {

using uitest::WindowTest;

class ContextMenus : public WindowTest {
  protected:
    static void SetUpTestSuite() { uitest::registerRecordingClass("CTEST"); }
    void TearDown() override {
        platform::setContextMenuHandler(nullptr);
        WindowTest::TearDown();
    }
};

TEST_F(ContextMenus, ARightClickQueuesWmContextMenuWithItsClientPoint) {
    const HWND w = make("CTEST", WS_CAPTION, 0, 0, 200, 100);
    platform::ui::contextMenuInput(w, 30, -4);
    EnableWindow(w, FALSE);
    platform::ui::contextMenuInput(w, 50, 50);
    EnableWindow(w, TRUE);
    platform::processPendingMessages();
    std::vector<uitest::Received> menus;
    for (const uitest::Received& r : uitest::received()) {
        if (r.message == WM_CONTEXTMENU) {
            menus.push_back(r);
        }
    }
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].wParam, w);
    EXPECT_EQ(static_cast<int16_t>(LOWORD(menus[0].lParam)), 30);
    EXPECT_EQ(static_cast<int16_t>(HIWORD(menus[0].lParam)), -4);
}

TEST_F(ContextMenus, TheHandlerAnswersAndWithoutOneNothingIsChosen) {
    const HWND w = make("CTEST", WS_CAPTION, 0, 0, 200, 100);
    platform::ContextMenuRequest request{
        w, 5, 6, {{7, "&Seven", MF_STRING}, {0, "", MF_SEPARATOR}}};
    platform::setContextMenuHandler(nullptr);
    platform::setContextMenuBackend(nullptr);
    EXPECT_EQ(platform::showContextMenu(request), 0);
    std::size_t seen = 0;
    platform::setContextMenuHandler([&seen](const platform::ContextMenuRequest& r) {
        seen = r.items.size();
        return r.items.front().id;
    });
    EXPECT_EQ(platform::showContextMenu(request), 7);
    EXPECT_EQ(seen, 2u);
}

TEST_F(ContextMenus, GetKeyStateTellsCtrlAndShiftOfTheLastKey) {
    const HWND w = make("CTEST", WS_CAPTION, 0, 0, 200, 100);
    platform::ui::keyInput(w, 'C', FCONTROL);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    platform::ui::keyInput(w, VK_F10, FSHIFT);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState('C'), 0);
}

} // namespace
