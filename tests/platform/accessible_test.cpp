// The accessible parts of a window's client area: what the layer holds, what it tells the
// accessibility bridge, and the press action of a push button part.
#include "platform/accessible.h"
#include "platform/ui/accessible_parts.h"
#include "tests/platform/ui_test_support.h"

#include <string>
#include <vector>

namespace {

using platform::AccessibleRole;
using uitest::WindowTest;

struct Notice {
    std::string what;
    int16_t part, index;
    bool operator==(const Notice&) const = default;
};

class RecordingView : public platform::ui::AccessibleView {
  public:
    void partsChanged(HWND) override { notices.push_back({"parts", 0, 0}); }
    void itemChanged(HWND, int16_t part, int16_t index) override {
        notices.push_back({"item", part, index});
    }
    void selectionChanged(HWND, int16_t part) override {
        notices.push_back({"selection", part, 0});
    }
    std::vector<Notice> notices;
};

class AccessibleParts : public WindowTest {
  protected:
    static void SetUpTestSuite() { uitest::registerRecordingClass("ATEST"); }
    void SetUp() override {
        WindowTest::SetUp();
        window_ = make("ATEST", WS_CAPTION, 0, 0, 200, 100);
        platform::ui::setAccessibleView(&view_);
    }
    void TearDown() override {
        platform::removeAccessibleParts(window_);
        platform::ui::setAccessibleView(nullptr);
        WindowTest::TearDown();
    }
    HWND window_ = 0;
    RecordingView view_;
};

TEST_F(AccessibleParts, PartsKeepTheirOrderAndAnIdAddedAgainReplacesItsPart) {
    platform::addAccessiblePart(window_, 2, AccessibleRole::PushButton, RECT{0, 0, 10, 10}, "One",
                                100);
    platform::addAccessiblePart(window_, 1, AccessibleRole::List, RECT{0, 20, 50, 90}, "Lines");
    platform::addAccessiblePart(window_, 2, AccessibleRole::PushButton, RECT{0, 0, 20, 10}, "Two",
                                101);
    const auto* parts = platform::ui::accessibleParts(window_);
    ASSERT_NE(parts, nullptr);
    ASSERT_EQ(parts->size(), 2u);
    EXPECT_EQ((*parts)[0].name, "Two");
    EXPECT_EQ((*parts)[0].command, 101);
    EXPECT_EQ((*parts)[0].area.right, 20);
    EXPECT_EQ((*parts)[1].name, "Lines");
    platform::removeAccessibleParts(window_);
    EXPECT_EQ(platform::ui::accessibleParts(window_), nullptr);
    EXPECT_EQ(view_.notices.size(), 4u);
}

TEST_F(AccessibleParts, OnlyTheLinesThatChangeAreTold) {
    platform::addAccessiblePart(window_, 1, AccessibleRole::List, RECT{0, 0, 50, 90}, "Lines");
    view_.notices.clear();
    platform::setAccessibleItems(window_, 1, {"a", "b", "c"}); // a new count: the parts change
    platform::setAccessibleItems(window_, 1, {"a", "x", "c"});
    platform::setAccessibleItem(window_, 1, 2, "y");
    platform::setAccessibleItem(window_, 1, 2, "y"); // the same text again: nothing
    platform::setAccessibleItem(window_, 1, 3, "z"); // no such line: nothing
    platform::setAccessibleSelection(window_, 1, 1);
    platform::setAccessibleSelection(window_, 1, 1);
    platform::setAccessibleItems(window_, 7, {"no such part"});
    EXPECT_EQ(view_.notices,
              (std::vector<Notice>{
                  {"parts", 0, 0}, {"item", 1, 1}, {"item", 1, 2}, {"selection", 1, 0}}));
    const auto* part = platform::ui::accessiblePart(window_, 1);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(std::vector<std::string>(part->items.begin(), part->items.end()),
              (std::vector<std::string>{"a", "x", "y"}));
    EXPECT_EQ(part->selected, 1);
}

TEST_F(AccessibleParts, PressingAButtonPostsItsCommandUnlessTheWindowTakesNoInput) {
    platform::addAccessiblePart(window_, 2, AccessibleRole::PushButton, RECT{0, 0, 10, 10}, "Go",
                                9103);
    platform::addAccessiblePart(window_, 1, AccessibleRole::List, RECT{0, 20, 50, 90}, "Lines");
    platform::ui::pressAccessiblePart(window_, 2);
    platform::ui::pressAccessiblePart(window_, 1); // a list has no press action
    EnableWindow(window_, FALSE);
    platform::ui::pressAccessiblePart(window_, 2);
    EnableWindow(window_, TRUE);
    platform::processPendingMessages();
    std::vector<WPARAM> commands;
    for (const uitest::Received& r : uitest::received()) {
        if (r.message == WM_COMMAND) {
            commands.push_back(r.wParam);
        }
    }
    EXPECT_EQ(commands, std::vector<WPARAM>{9103});
}

} // namespace
