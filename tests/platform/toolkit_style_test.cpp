// The toolkit's style as the program's widgets get it: a window with a menu bar is made and
// shown without loading any image format plugin, and the menu bar's extension button still gets
// its picture once it is shown.
#include "platform/instance.h"
#include "platform/qt/native_window.h"
#include "platform/resource.h"
#include "tests/platform/ui_test_support.h"
#include <QApplication>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>
#include <fstream>
#include <string>

using namespace uitest;

namespace {
constexpr MenuItemTemplate menuItems[] = {
    {MenuItemTemplate::PopupBegin, 0, "&File"},
    {MenuItemTemplate::Command, 101, "&New password-profil \tF2"},
    {MenuItemTemplate::PopupEnd, 0, nullptr},
    {MenuItemTemplate::Command, 201, "&Password options(!)"},
};

// Whether a shared object whose path holds `part` is mapped into this process.
bool loaded(const std::string& part) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

class ToolkitStyle : public WindowTest {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::startToolkit());
        platform::registerMenu("STYLETEST", menuItems);
        registerRecordingClass("STYLETEST", 0, "StyleTest");
    }
};

TEST_F(ToolkitStyle, AWindowWithAMenuBarLoadsNoImagePlugin) {
    const HWND w = make("STYLETEST", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 459, 290);
    ShowWindow(w, SW_SHOWNORMAL);
    UpdateWindow(w);
    platform::processPendingMessages();
    QMenuBar* bar = platform::qt::widgetOf(w)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    bar->grab(); // drawn as well
    EXPECT_FALSE(loaded("/imageformats/")) << "an image format plugin was loaded";

    // Shown (as when the items do not fit), the extension button has the style's picture.
    auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(extension, nullptr);
    EXPECT_TRUE(extension->icon().isNull());
    extension->show();
    EXPECT_FALSE(extension->icon().isNull());
    const QIcon expected =
        QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    EXPECT_EQ(extension->icon().pixmap(16).toImage(), expected.pixmap(16).toImage());
    extension->hide();
}
} // namespace
