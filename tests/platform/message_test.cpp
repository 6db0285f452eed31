// The queue and the loop, and the toolkit's input turned into queued messages: order of posted
// messages, the mouse with capture and double clicks, keys, and paint on real invalidation only.
#include "platform/instance.h"
#include "platform/paint.h"
#include "platform/qt/native_window.h"
#include "platform/ui/input.h"
#include "tests/platform/ui_test_support.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <chrono>
#include <thread>

using namespace uitest;

namespace {
constexpr DWORD mainStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

class Messages : public WindowTest {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::startToolkit());
        registerRecordingClass("MTEST", CS_DBLCLKS);
        registerRecordingClass("MTEST NODBL", 0);
    }
    HWND shown(const char* cls = "MTEST") {
        const HWND w = make(cls, mainStyle, 0, 0, 300, 200);
        ShowWindow(w, SW_SHOWNORMAL);
        UpdateWindow(w);
        received().clear();
        return w;
    }
    static void sendMouse(HWND w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QWidget* client = platform::qt::clientWidgetOf(w);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), client->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
        QApplication::sendEvent(client, &e);
    }
};

TEST_F(Messages, APostedMessageRunsAfterTheOneThatPostedIt) {
    const HWND w = shown();
    std::vector<int> trace;
    reaction() = [&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        if (m != WM_USER)
            return false;
        trace.push_back(wp * 10);
        if (wp == 1) {
            PostMessage(h, WM_USER, 2, 0);
            PostMessage(h, WM_USER, 3, 0);
        }
        trace.push_back(wp * 10 + 1);
        return true;
    };
    PostMessage(w, WM_USER, 1, 0);
    PostQuitMessage(7);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0))
        DispatchMessage(&msg);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7); // the quit comes after every message posted before or during
    EXPECT_EQ(trace, (std::vector<int>{10, 11, 20, 21, 30, 31}));
}

TEST_F(Messages, InputThatComesWhileMessagesWaitIsTakenFromTheToolkitInTurn) {
    // A chain of messages, each posting the next and each longer than the toolkit may wait;
    // a click arrives in the toolkit meanwhile. It is taken into the queue while the chain
    // runs (waiting there, not in the toolkit's own queues) and handled in its turn.
    const HWND w = shown();
    std::vector<int> trace;
    reaction() = [&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT*) {
        if (m == WM_LBUTTONDOWN) {
            trace.push_back(-1);
            return true;
        }
        if (m != WM_USER)
            return false;
        trace.push_back(wp);
        if (wp == 2) {
            QWidget* client = platform::qt::clientWidgetOf(h);
            QCoreApplication::postEvent(
                client, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5),
                                        client->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                                        Qt::LeftButton, Qt::NoModifier));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (wp < 6)
            PostMessage(h, WM_USER, wp + 1, 0);
        else
            PostQuitMessage(0);
        return true;
    };
    PostMessage(w, WM_USER, 1, 0);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0))
        DispatchMessage(&msg);
    ASSERT_EQ(std::count(trace.begin(), trace.end(), -1), 1);
    const auto click = std::find(trace.begin(), trace.end(), -1) - trace.begin();
    EXPECT_GE(click, 2); // after the message that saw it come
    EXPECT_LT(click, 6) << "the click waited for the chain to end";
    trace.erase(trace.begin() + click);
    EXPECT_EQ(trace, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(Messages, SendMessageCallsTheProcedureAtOnce) {
    const HWND w = shown();
    reaction() = [](HWND, UINT m, WPARAM wp, LPARAM lp, LRESULT* r) {
        if (m != WM_USER)
            return false;
        *r = wp + lp;
        return true;
    };
    EXPECT_EQ(SendMessage(w, WM_USER, 40, 2), 42);
    EXPECT_EQ(SendMessage(0xFFF0, WM_USER, 40, 2), 0); // no such window
}

TEST_F(Messages, MouseInputIsQueuedWithClientCoordinates) {
    const HWND w = shown();
    sendMouse(w, QEvent::MouseButtonPress, {30, 40}, Qt::LeftButton);
    EXPECT_TRUE(received().empty()); // queued, not handled inside the toolkit's handler
    sendMouse(w, QEvent::MouseMove, {31, 41}, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, {32, 42}, Qt::NoButton);
    sendMouse(w, QEvent::MouseMove, {33, 43}, Qt::NoButton); // tracked without a button too
    platform::processPendingMessages();
    const std::vector<Received> expected = {{w, WM_LBUTTONDOWN, 0, MAKELPARAM(30, 40)},
                                            {w, WM_MOUSEMOVE, 0, MAKELPARAM(31, 41)},
                                            {w, WM_LBUTTONUP, 0, MAKELPARAM(32, 42)},
                                            {w, WM_MOUSEMOVE, 0, MAKELPARAM(33, 43)}};
    ASSERT_EQ(received().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(received()[i].message, expected[i].message) << i;
        EXPECT_EQ(received()[i].lParam, expected[i].lParam) << i;
    }
}

TEST_F(Messages, CapturedMouseOutsideGivesNegativeSignedWords) {
    const HWND w = shown();
    SetCapture(w);
    sendMouse(w, QEvent::MouseMove, {-5, -300}, Qt::LeftButton);
    // A second window under the pointer: the captured window still gets the move, in its own
    // client coordinates.
    const HWND other = make("MTEST", mainStyle, 400, 0, 100, 100);
    SetWindowPos(other, HWND_TOP, 400, 0, 100, 100, SWP_SHOWWINDOW);
    received().clear();
    platform::ui::mouseInput(other, platform::ui::MouseAction::Move, 0, 0);
    ReleaseCapture();
    platform::processPendingMessages();
    std::vector<Received> moves;
    for (const Received& r : received())
        if (r.message == WM_MOUSEMOVE)
            moves.push_back(r);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].window, w);
    EXPECT_EQ(static_cast<int16_t>(LOWORD(moves[0].lParam)), -5);
    EXPECT_EQ(static_cast<int16_t>(HIWORD(moves[0].lParam)), -300);
    EXPECT_EQ(moves[1].window, w);
    EXPECT_EQ(static_cast<int16_t>(LOWORD(moves[1].lParam)), 400);
    EXPECT_EQ(static_cast<int16_t>(HIWORD(moves[1].lParam)), 0);
}

TEST_F(Messages, QuickSecondClickIsADoubleClickOnlyWhenTheClassAsksForIt) {
    struct Case {
        const char* cls;
        UINT second;
    };
    for (const Case c : {Case{"MTEST", WM_LBUTTONDBLCLK}, Case{"MTEST NODBL", WM_LBUTTONDOWN}}) {
        const HWND w = shown(c.cls);
        sendMouse(w, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
        sendMouse(w, QEvent::MouseButtonRelease, {10, 10}, Qt::NoButton);
        sendMouse(w, QEvent::MouseButtonDblClick, {10, 10}, Qt::LeftButton);
        sendMouse(w, QEvent::MouseButtonRelease, {10, 10}, Qt::NoButton);
        platform::processPendingMessages();
        EXPECT_EQ(messagesOf(WM_LBUTTONDOWN, WM_LBUTTONDBLCLK),
                  (std::vector<UINT>{WM_LBUTTONDOWN, c.second}))
            << c.cls;
    }
}

TEST_F(Messages, InputToADisabledWindowIsDropped) {
    const HWND w = shown();
    EnableWindow(w, FALSE);
    received().clear();
    platform::ui::mouseInput(w, platform::ui::MouseAction::Press, 1, 1);
    platform::ui::keyInput(w, VK_F1);
    platform::processPendingMessages();
    EXPECT_EQ(countOf(WM_LBUTTONDOWN) + countOf(WM_KEYDOWN), 0);
}

TEST_F(Messages, InputQueuedBeforeItsWindowWasDisabledIsDroppedAtDispatch) {
    const HWND w = shown();
    const HWND child = make("MTEST", WS_CHILD, 0, 0, 20, 20, w);
    received().clear();
    platform::ui::mouseInput(w, platform::ui::MouseAction::Press, 1, 1);
    platform::ui::keyInput(w, VK_F1);
    platform::ui::charInput(child, 'a');
    platform::ui::menuCommand(w, 201);
    platform::ui::closeButton(w);
    PostMessage(w, WM_COMMAND, 9102, 9999);
    PostMessage(w, WM_USER + 5, 0, 0); // not input: still delivered
    EnableWindow(w, FALSE);            // as a modal dialog disables its owner
    MSG msg{};
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        DispatchMessage(&msg);
    }
    EXPECT_EQ(countOf(WM_LBUTTONDOWN) + countOf(WM_KEYDOWN) + countOf(WM_CHAR) +
                  countOf(WM_COMMAND) + countOf(WM_SYSCOMMAND),
              0);
    EXPECT_EQ(countOf(WM_USER + 5), 1);
    // Enabled again, the window takes what comes.
    EnableWindow(w, TRUE);
    received().clear();
    PostMessage(w, WM_COMMAND, 9102, 9999);
    platform::processPendingMessages();
    EXPECT_EQ(countOf(WM_COMMAND), 1);
}

TEST_F(Messages, KeysArriveAsVirtualKeys) {
    const HWND w = shown();
    struct Case {
        int qt;
        WORD vk;
    };
    for (const Case c :
         {Case{Qt::Key_F1, VK_F1}, Case{Qt::Key_F3, VK_F3}, Case{Qt::Key_F7, VK_F7},
          Case{Qt::Key_Escape, VK_ESCAPE}, Case{Qt::Key_Return, VK_RETURN}, Case{Qt::Key_A, 'A'}}) {
        received().clear();
        QKeyEvent e(QEvent::KeyPress, c.qt, Qt::NoModifier);
        QApplication::sendEvent(platform::qt::clientWidgetOf(w), &e);
        MSG msg;
        ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, WM_KEYDOWN);
        EXPECT_EQ(msg.wParam, c.vk);
        EXPECT_EQ(msg.hwnd, w);
    }
}

TEST_F(Messages, PaintComesOnlyOnARealInvalidation) {
    const HWND w = make("MTEST", mainStyle, 0, 0, 300, 200);
    platform::processPendingMessages();
    EXPECT_EQ(countOf(WM_PAINT), 0); // not shown yet
    ShowWindow(w, SW_SHOWNORMAL);
    platform::processPendingMessages();
    EXPECT_EQ(countOf(WM_PAINT), 1); // first show

    // Drawing between paints, and the toolkit repainting the widget, bring no WM_PAINT.
    const HDC dc = GetDC(w);
    const HDC memory = CreateCompatibleDC(dc);
    ReleaseDC(w, dc);
    DeleteDC(memory);
    platform::qt::clientWidgetOf(w)->repaint();
    platform::processPendingMessages();
    EXPECT_EQ(countOf(WM_PAINT), 1);

    ShowWindow(w, SW_MINIMIZE);
    platform::processPendingMessages();
    EXPECT_EQ(countOf(WM_PAINT), 1); // nothing to paint while minimised
    OpenIcon(w);
    platform::processPendingMessages();
    EXPECT_EQ(countOf(WM_PAINT), 2); // restored

    RECT part{10, 10, 20, 20};
    InvalidateRect(w, &part, FALSE);
    InvalidateRect(w, &part, FALSE); // two invalidations, one paint
    platform::processPendingMessages();
    EXPECT_EQ(countOf(WM_PAINT), 3);
}

TEST_F(Messages, UpdateWindowPaintsAtOnce) {
    const HWND w = make("MTEST", mainStyle, 0, 0, 300, 200);
    ShowWindow(w, SW_SHOWNORMAL);
    UpdateWindow(w);
    EXPECT_EQ(countOf(WM_PAINT), 1);
    UpdateWindow(w); // valid now
    EXPECT_EQ(countOf(WM_PAINT), 1);
}

TEST_F(Messages, PostingToAWindowThatWentAwayIsForgotten) {
    const HWND w = shown();
    PostMessage(w, WM_USER, 1, 0);
    DestroyWindow(w);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, 0, WM_USER, WM_USER, PM_REMOVE));
}
} // namespace
