// Menus from the resource registry shown as a menu bar, their items as WM_COMMAND, and the
// accelerator table: F1, F2, F4 to F7 become commands; F3, other keys and keys with Shift,
// Ctrl or Alt do not.
#include "platform/instance.h"
#include "platform/qt/native_window.h"
#include "platform/resource.h"
#include "platform/ui/menu_table.h"
#include "tests/platform/ui_test_support.h"
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

using namespace uitest;

namespace {
constexpr DWORD mainStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

constexpr MenuItemTemplate menuItems[] = {
    {MenuItemTemplate::PopupBegin, 0, "&File"},
    {MenuItemTemplate::Command, 101, "&New password-profil \tF2"},
    {MenuItemTemplate::Separator, 0, nullptr},
    {MenuItemTemplate::Command, 107, "&Exit Quorrel"},
    {MenuItemTemplate::PopupEnd, 0, nullptr},
    {MenuItemTemplate::Command, 201, "&Password options(!)"},
};

constexpr BYTE flags = FVIRTKEY | FNOINVERT;
constexpr AcceleratorTemplate keys[] = {
    {flags, VK_F1, 108}, {flags, VK_F2, 101}, {flags, VK_F4, 102},
    {flags, VK_F5, 103}, {flags, VK_F6, 104}, {flags, VK_F7, 105},
};

class Menus : public WindowTest {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::startToolkit());
        platform::registerMenu("MENUTEST", menuItems);
        platform::registerAccelerators("KEYTEST", keys);
        registerRecordingClass("MENUTEST", CS_DBLCLKS, "MenuTest");
    }
    HWND mainWindow() {
        const HWND w = make("MENUTEST", mainStyle, 0, 0, 459, 290);
        ShowWindow(w, SW_SHOWNORMAL);
        UpdateWindow(w);
        received().clear();
        return w;
    }
    static QMenuBar* menuBarOf(HWND w) { return platform::qt::widgetOf(w)->findChild<QMenuBar*>(); }
    static std::vector<WPARAM> commands() {
        std::vector<WPARAM> out;
        for (const Received& r : received())
            if (r.message == WM_COMMAND)
                out.push_back(r.wParam);
        return out;
    }
};

TEST_F(Menus, TheClassMenuIsTheMenuBarAboveAClientAreaOf458By250) {
    const HWND w = mainWindow();
    QMenuBar* bar = menuBarOf(w);
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> top = bar->actions();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text(), QString("&File"));
    EXPECT_NE(top[0]->menu(), nullptr);
    EXPECT_EQ(top[1]->text(), QString("&Password options(!)"));
    EXPECT_EQ(top[1]->menu(), nullptr); // a command right on the bar
    const QList<QAction*> file = top[0]->menu()->actions();
    ASSERT_EQ(file.size(), 3);
    EXPECT_EQ(file[0]->text(), QString("&New password-profil \tF2")); // the key at the right
    EXPECT_TRUE(file[1]->isSeparator());
    EXPECT_EQ(file[2]->text(), QString("&Exit Quorrel"));
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 458);
    EXPECT_EQ(client.bottom, 250);
    EXPECT_EQ(platform::qt::clientWidgetOf(w)->size(), QSize(458, 250));
}

TEST_F(Menus, TheKeyTextShowsAtTheRightOfItsItem) {
    const HWND w = mainWindow();
    QMenu* file = menuBarOf(w)->actions()[0]->menu();
    file->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    const QImage shown = file->grab().toImage();
    file->hide();
    const std::string path = testing::TempDir() + "/menu_file.png";
    EXPECT_TRUE(shown.save(QString::fromStdString(path)));
    // The key text sits in its own column: dark pixels in the right quarter of the first row.
    const int rowY = file->actionGeometry(file->actions()[0]).center().y();
    int darkRight = 0;
    for (int x = shown.width() * 3 / 4; x < shown.width(); ++x)
        for (int y = rowY - 4; y <= rowY + 4; ++y)
            darkRight += qGray(shown.pixel(x, y)) < 100;
    EXPECT_GT(darkRight, 0);
}

TEST_F(Menus, ChoosingAnItemPostsItsCommand) {
    const HWND w = mainWindow();
    const QList<QAction*> top = menuBarOf(w)->actions();
    top[0]->menu()->actions()[2]->trigger();
    top[1]->trigger();
    EXPECT_TRUE(commands().empty()); // posted, not sent
    platform::processPendingMessages();
    EXPECT_EQ(commands(), (std::vector<WPARAM>{107, 201}));
}

TEST_F(Menus, AcceleratorsTurnTheirKeysIntoCommands) {
    const HWND w = mainWindow();
    const HACCEL table = LoadAccelerators(1, "keytest");
    ASSERT_NE(table, 0);
    EXPECT_EQ(LoadAccelerators(1, "NO SUCH TABLE"), 0);
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int translated;
        WPARAM command;
    };
    const Case cases[] = {
        {Qt::Key_F1, Qt::NoModifier, 1, 108},    {Qt::Key_F2, Qt::NoModifier, 1, 101},
        {Qt::Key_F3, Qt::NoModifier, 0, 0},      {Qt::Key_F4, Qt::NoModifier, 1, 102},
        {Qt::Key_F5, Qt::NoModifier, 1, 103},    {Qt::Key_F6, Qt::NoModifier, 1, 104},
        {Qt::Key_F7, Qt::NoModifier, 1, 105},    {Qt::Key_F8, Qt::NoModifier, 0, 0},
        {Qt::Key_N, Qt::NoModifier, 0, 0},       {Qt::Key_F2, Qt::ShiftModifier, 0, 0},
        {Qt::Key_F2, Qt::ControlModifier, 0, 0},
    };
    for (const Case& c : cases) {
        received().clear();
        QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(platform::qt::clientWidgetOf(w), &e);
        MSG msg;
        ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) << c.key;
        EXPECT_EQ(TranslateAccelerator(w, table, &msg), c.translated) << c.key;
        if (c.translated) {
            EXPECT_EQ(commands(), std::vector<WPARAM>{c.command}) << c.key;
        } else {
            EXPECT_TRUE(commands().empty()) << c.key;
        }
    }
}

TEST_F(Menus, AKeyThatMeetsItsWindowDisabledIsNoCommand) {
    const HWND w = mainWindow();
    const HACCEL table = LoadAccelerators(1, "KEYTEST");
    QKeyEvent e(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(platform::qt::clientWidgetOf(w), &e);
    MSG f1{};
    ASSERT_TRUE(PeekMessage(&f1, 0, 0, 0, PM_REMOVE));
    EnableWindow(w, FALSE); // a dialog opened before the key was served
    EXPECT_EQ(TranslateAccelerator(w, table, &f1), 0);
    EXPECT_TRUE(commands().empty());
    EnableWindow(w, TRUE);
    EXPECT_EQ(TranslateAccelerator(w, table, &f1), 1);
    EXPECT_EQ(commands(), std::vector<WPARAM>{108});
}

TEST_F(Menus, OnlyKeyDownMessagesAreTranslated) {
    const HWND w = mainWindow();
    const HACCEL table = LoadAccelerators(1, "KEYTEST");
    MSG up{w, WM_KEYUP, VK_F1, 1, 0, {0, 0}};
    MSG character{w, WM_CHAR, VK_F1, 1, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(w, table, &up), 0);
    EXPECT_EQ(TranslateAccelerator(w, table, &character), 0);
    EXPECT_EQ(TranslateAccelerator(w, 0, &up), 0);
    EXPECT_TRUE(commands().empty());
}
} // namespace

namespace {
TEST_F(Menus, AResourceLoadedAgainKeepsItsOneHandle) {
    // However many windows of the class are made, the menu and key tables take one handle each.
    const HMENU menu = LoadMenu(1, "MenuTest");
    const HACCEL table = LoadAccelerators(1, "KEYTEST");
    ASSERT_NE(menu, 0);
    ASSERT_NE(table, 0);
    for (int i = 0; i < 70000; ++i) {
        ASSERT_EQ(LoadMenu(1, "menutest"), menu) << i;
        ASSERT_EQ(LoadAccelerators(1, "KeyTest"), table) << i;
    }
    EXPECT_FALSE(platform::ui::menuItems(menu).empty());
    EXPECT_FALSE(platform::ui::acceleratorEntries(table).empty());
}
} // namespace
