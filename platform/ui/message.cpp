// The message queue and loop. Posted messages wait in one queue; WM_PAINT is made when the
// queue is empty and a visible window is invalid; WM_QUIT comes last.
#include "platform/message.h"
#include "platform/paint.h"
#include "platform/ui/backend.h"
#include "platform/ui/copy_request.h"
#include "platform/ui/input.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/text_tokens.h"
#include "platform/ui/window_table.h"
#include "platform/window.h"
#include <chrono>
#include <deque>

using namespace platform::ui;

namespace {
struct QueueState {
    std::deque<MSG> posted;
    std::chrono::steady_clock::time_point toolkitRan;
    bool handlingPress = false; // a button press of the user's is being dispatched
    bool quitPending = false;
    int16_t quitCode = 0;
};

QueueState& queue() {
    static QueueState q;
    return q;
}

bool belongsTo(HWND message, HWND filter) {
    if (filter == 0)
        return true;
    for (HWND h = message; h != 0;) {
        if (h == filter)
            return true;
        const Window* w = findWindow(h);
        if (!w || !(w->style & WS_CHILD))
            return false;
        h = w->parent;
    }
    return false;
}

bool inRange(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

// While messages wait, the toolkit still runs now and then: input that comes faster than it is
// handled then waits here, a few bytes a message, and not in the toolkit's queues, where one
// click is a kilobyte of window-system events.
void letToolkitRun() {
    auto& q = queue();
    if (q.posted.empty())
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - q.toolkitRan < std::chrono::milliseconds(1))
        return;
    q.toolkitRan = now;
    backend().processEvents();
}

bool takeQuit(MSG* msg, bool remove) {
    auto& q = queue();
    if (!q.quitPending)
        return false;
    *msg = MSG{0, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, messageTime(), POINT{0, 0}};
    if (remove)
        q.quitPending = false;
    return true;
}
} // namespace

namespace platform::ui {
bool takePosted(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    auto& q = queue().posted;
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!belongsTo(it->hwnd, filter) || !inRange(it->message, first, last))
            continue;
        *msg = *it;
        if (remove)
            q.erase(it);
        return true;
    }
    return false;
}

bool takePaint(MSG* msg, HWND filter, UINT first, UINT last) {
    if (!inRange(WM_PAINT, first, last))
        return false;
    for (HWND h : allWindows()) {
        const Window* w = findWindow(h);
        if (!w || !w->invalid || !w->visible || w->iconic || !belongsTo(h, filter))
            continue;
        *msg = MSG{h, WM_PAINT, 0, 0, messageTime(), POINT{0, 0}};
        return true;
    }
    return false;
}

void dropMessagesFor(HWND window) {
    auto& q = queue().posted;
    std::erase_if(q, [window](const MSG& m) { return m.hwnd == window; });
}

bool handlingButtonPress() {
    return queue().handlingPress;
}

RememberedAccelerators& rememberedAccelerators() {
    static RememberedAccelerators remembered;
    return remembered;
}

void rememberAccelerators(HWND window, HACCEL table) {
    rememberedAccelerators() = RememberedAccelerators{window, table};
}

DWORD messageTime() {
    using namespace std::chrono;
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
} // namespace platform::ui

BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last) {
    MSG local{};
    MSG* out = msg ? msg : &local;
    for (;;) {
        letToolkitRun();
        if (takePosted(out, window, first, last, true) || takePaint(out, window, first, last))
            return out->message == WM_QUIT ? FALSE : TRUE;
        if (takeQuit(out, true))
            return FALSE;
        // Nothing to hand out: let the toolkit wait for the user. Without a display nothing
        // can ever come, and an empty queue ends the loop instead of hanging it.
        if (!backend().waitForEvents()) {
            *out = MSG{0, WM_QUIT, 0, 0, messageTime(), POINT{0, 0}};
            return FALSE;
        }
        queue().toolkitRan = std::chrono::steady_clock::now();
    }
}

BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
    MSG local{};
    MSG* out = msg ? msg : &local;
    backend().processEvents();
    const bool take = (remove & PM_REMOVE) != 0;
    if (takePosted(out, window, first, last, take) || takePaint(out, window, first, last) ||
        takeQuit(out, take))
        return TRUE;
    return FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
    return msg && msg->message == WM_KEYDOWN ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg)
        return 0;
    if (dispatchCopyRequest(*msg))
        return 0;
    Window* w = findWindow(msg->hwnd);
    if (!w)
        return 0;
    // Input and commands that were queued while the window could take them, but meet it
    // disabled (a modal dialog opened meanwhile), are dropped: a command queued just before a
    // dialog opened must not act inside the dialog's loop.
    if (isInputMessage(msg->message) && !acceptsInput(msg->hwnd))
        return 0;
    // Straight to the procedure, not through SendMessage: a text token that was posted names
    // nothing when it arrives.
    const bool press = msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONDBLCLK;
    const bool outer = queue().handlingPress;
    queue().handlingPress = press;
    const LRESULT result =
        CallWindowProc(w->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
    queue().handlingPress = outer;
    // A procedure that ignores WM_PAINT must not be asked again and again.
    if (msg->message == WM_PAINT)
        if (Window* after = findWindow(msg->hwnd))
            after->invalid = false;
    return result;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != 0 && !findWindow(window))
        return FALSE;
    if (message == WM_QUIT) {
        PostQuitMessage(static_cast<int16_t>(wParam));
        return TRUE;
    }
    queue().posted.push_back(MSG{window, message, wParam, lParam, messageTime(), POINT{0, 0}});
    return TRUE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A text token in lParam names its text for this call only.
    const TextTokenScope token(lParam);
    Window* w = findWindow(window);
    if (!w)
        return 0;
    return CallWindowProc(w->proc, window, message, wParam, lParam);
}

void PostQuitMessage(int16_t exitCode) {
    queue().quitPending = true;
    queue().quitCode = exitCode;
}
