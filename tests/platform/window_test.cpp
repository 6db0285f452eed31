// The window manager through the Qt backend on the offscreen platform: creation, the default
// procedure, placement, the class word, topmost windows and the frame of the main window.
#include "platform/instance.h"
#include "platform/paint.h"
#include "platform/qt/native_window.h"
#include "tests/platform/ui_test_support.h"
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>

using namespace uitest;

namespace {
constexpr DWORD mainStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

class Windows : public WindowTest {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::startToolkit());
        registerRecordingClass("WTEST", CS_DBLCLKS);
    }
};

TEST_F(Windows, CreateSendsCreateInsideTheCallAndTheWindowIsUsableThere) {
    HWND seen = 0;
    bool usable = false;
    reaction() = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_CREATE) {
            seen = w;
            SetWindowText(w, "set in WM_CREATE");
            usable = IsWindow(w) && !IsWindowVisible(w);
        }
        return false;
    };
    const HWND w = make("WTEST", mainStyle, 0, 0, 459, 290);
    ASSERT_NE(w, 0);
    EXPECT_EQ(seen, w);
    EXPECT_TRUE(usable);
    ASSERT_FALSE(received().empty());
    EXPECT_EQ(received().front().message, WM_CREATE);
    char text[40];
    EXPECT_EQ(GetWindowText(w, text, sizeof text), 16);
    EXPECT_STREQ(text, "set in WM_CREATE");
}

TEST_F(Windows, CreateFailsForAnUnknownClassOrWhenCreateSaysNo) {
    EXPECT_EQ(make("NO SUCH CLASS", mainStyle, 0, 0, 10, 10), 0);
    reaction() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_CREATE)
            return false;
        *r = -1;
        return true;
    };
    EXPECT_EQ(make("WTEST", mainStyle, 0, 0, 10, 10), 0);
    EXPECT_EQ(countOf(WM_DESTROY), 1);
}

TEST_F(Windows, GetWindowTextCutsToTheBuffer) {
    const HWND w = make("WTEST", mainStyle, 0, 0, 100, 100);
    SetWindowText(w, "Quorrel -  (new password-profile) - *");
    char small[8];
    EXPECT_EQ(GetWindowText(w, small, sizeof small), 7);
    EXPECT_STREQ(small, "Quorrel");
    QWidget* frame = platform::qt::widgetOf(w);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), QString("Quorrel -  (new password-profile) - *"));
}

TEST_F(Windows, GetWindowWalksTheChildrenInTheOrderTheyWereMade) {
    const HWND parent = make("WTEST", mainStyle, 0, 0, 100, 100);
    const HWND first = make("WTEST", WS_CHILD, 0, 0, 10, 10, parent);
    const HWND second = make("WTEST", WS_CHILD, 10, 0, 10, 10, parent);
    const HWND other = make("WTEST", mainStyle, 0, 0, 50, 50);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), 0);
    EXPECT_EQ(GetWindow(other, GW_CHILD), 0);
    EXPECT_EQ(GetWindow(parent, GW_HWNDNEXT), 0) << "no sibling of a top-level window";
    EXPECT_EQ(GetWindow(first, 99), 0);
}

TEST_F(Windows, OuterRectIsWhatTheProgramAskedAndTheClientAreaLiesInside) {
    const HWND w = make("WTEST", mainStyle, 0, 0, 459, 290);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, 459);
    EXPECT_EQ(r.bottom - r.top, 290);
    ASSERT_TRUE(SetWindowPos(w, HWND_TOP, 90, 95, 459, 290, SWP_SHOWWINDOW));
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 90);
    EXPECT_EQ(r.top, 95);
    EXPECT_EQ(r.right, 90 + 459);
    EXPECT_EQ(r.bottom, 95 + 290);
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(platform::qt::widgetOf(w)->pos(), QPoint(90, 95));
}

TEST_F(Windows, TheScreenSizeCanBeSetForTests) {
    platform::setScreenSize(640, 480);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
    platform::setScreenSize(0, 0); // back to the screen's own
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
}

TEST_F(Windows, CloseButtonBecomesSysCommandAndTheWindowStays) {
    const HWND w = make("WTEST", mainStyle, 0, 0, 200, 100);
    ShowWindow(w, SW_SHOWNORMAL);
    // The window's procedure ignores WM_CLOSE, as the program's main window does.
    reaction() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT*) { return m == WM_CLOSE; };
    QWidget* frame = platform::qt::widgetOf(w);
    EXPECT_FALSE(frame->close()); // the toolkit's close is refused
    platform::processPendingMessages();
    ASSERT_EQ(messagesOf(WM_SYSCOMMAND).size(), 1u);
    for (const Received& r : received()) {
        if (r.message == WM_SYSCOMMAND) {
            EXPECT_EQ(r.wParam, SC_CLOSE);
        }
    }
    EXPECT_EQ(countOf(WM_CLOSE), 1); // from DefWindowProc's SC_CLOSE
    EXPECT_TRUE(IsWindow(w));
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(Windows, DefaultProcedureClosesAndDestroys) {
    const HWND w = make("WTEST", mainStyle, 0, 0, 200, 100);
    const HWND child = make("WTEST", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, w);
    ASSERT_NE(child, 0);
    SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(platform::qt::widgetOf(w), nullptr);
    // The parent hears of its end before its child.
    std::vector<HWND> order;
    for (const Received& r : received())
        if (r.message == WM_DESTROY)
            order.push_back(r.window);
    EXPECT_EQ(order, (std::vector<HWND>{w, child}));
    EXPECT_FALSE(PostMessage(w, WM_USER, 0, 0));
}

TEST_F(Windows, ClassWordPublishesAWindow) {
    const HWND w = make("WTEST", mainStyle, 0, 0, 200, 100);
    SetClassWord(w, GCW_CBCLSEXTRA, w);
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(1, "wtest", &wc)); // class names know no case
    EXPECT_EQ(wc.cbClsExtra, static_cast<int16_t>(w));
    EXPECT_EQ(SetClassWord(w, GCW_CBCLSEXTRA, 0), w);
    EXPECT_FALSE(GetClassInfo(1, "NOT REGISTERED", &wc));
}

TEST_F(Windows, TopmostKeepsTheWindowAboveOthers) {
    const HWND w = make("WTEST", WS_POPUP | WS_CAPTION, 0, 0, 200, 100);
    SetWindowPos(w, HWND_TOPMOST, 10, 10, 200, 100, SWP_SHOWWINDOW);
    EXPECT_TRUE(platform::isTopmost(w));
    QWidget* frame = platform::qt::widgetOf(w);
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(frame->isVisible());
    const HWND plain = make("WTEST", WS_POPUP | WS_CAPTION, 0, 0, 200, 100);
    SetWindowPos(plain, HWND_TOP, 10, 10, 200, 100, SWP_SHOWWINDOW);
    EXPECT_FALSE(platform::isTopmost(plain));
    EXPECT_FALSE(platform::qt::widgetOf(plain)->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(Windows, TheMainWindowFrameHasAMinimiseBoxAndNoResizeOrMaximise) {
    const HWND w = make("WTEST", mainStyle, 0, 0, 459, 290);
    ShowWindow(w, SW_SHOWNORMAL);
    QWidget* frame = platform::qt::widgetOf(w);
    const Qt::WindowFlags f = frame->windowFlags();
    EXPECT_TRUE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize()); // fixed: the frame cannot resize
    QWidget* client = platform::qt::clientWidgetOf(w);
    // Without a menu only the caption and the frame are outside the client area.
    EXPECT_EQ(client->size(), QSize(459 - 1, 290 - 20 - 1));
}

TEST_F(Windows, AnActiveWindowTakesKeysInItsClientArea) {
    const HWND w = make("WTEST", mainStyle, 0, 0, 459, 290);
    ShowWindow(w, SW_SHOWNORMAL);
    BringWindowToTop(w);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), platform::qt::clientWidgetOf(w));
}

TEST_F(Windows, MinimiseAndRestoreThroughTheToolkit) {
    const HWND w = make("WTEST", mainStyle, 0, 0, 200, 100);
    ShowWindow(w, SW_SHOWNORMAL);
    QWidget* frame = platform::qt::widgetOf(w);
    frame->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(IsIconic(w));
    EXPECT_TRUE(OpenIcon(w));
    EXPECT_FALSE(IsIconic(w));
    EXPECT_FALSE(frame->isMinimized());
}

TEST_F(Windows, CaptureAndFocusAreRemembered) {
    const HWND w = make("WTEST", mainStyle, 0, 0, 200, 100);
    EXPECT_EQ(SetCapture(w), 0);
    EXPECT_EQ(GetCapture(), w);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), 0);
    SetFocus(w);
    EXPECT_EQ(GetFocus(), w);
    DestroyWindow(w);
    EXPECT_EQ(GetFocus(), 0);
}

TEST_F(Windows, DisabledWindowsReportIt) {
    const HWND w = make("WTEST", mainStyle, 0, 0, 200, 100);
    EXPECT_FALSE(EnableWindow(w, FALSE)); // was enabled
    EXPECT_FALSE(IsWindowEnabled(w));
    EXPECT_FALSE(platform::qt::widgetOf(w)->isEnabled());
    EXPECT_TRUE(EnableWindow(w, TRUE)); // was disabled
    EXPECT_EQ(countOf(WM_ENABLE), 2);
}
} // namespace
