// Requests of a later copy: queued as thread messages, carried out by the loop. A raise goes to
// what the user can work with: the open message box, else the innermost enabled window the
// target owns (a modal dialog), else the target itself.
#include "platform/ui/copy_request.h"
#include "platform/message.h"
#include "platform/ui/backend.h"
#include "platform/ui/window_table.h"
#include "platform/window.h"
#include <cstdint>
#include <map>

namespace platform::ui {

namespace {
struct Waiting {
    HWND window;
    CopyRequest request;
    CopyAnswer answer;
};

std::map<uint32_t, Waiting>& waiting() {
    static std::map<uint32_t, Waiting> w;
    return w;
}

// The visible top-level window owned by `owner` that was made last (dialogs nest in order).
HWND enabledPopupOf(HWND owner) {
    HWND found = 0;
    for (HWND h : allWindows()) {
        const Window* w = findWindow(h);
        if (w && !(w->style & WS_CHILD) && w->parent == owner && w->visible && !w->destroying)
            found = h;
    }
    return found;
}

// The window a raise of `window` should bring up: while it is disabled by a modal dialog, that
// dialog (and, while the dialog is disabled in turn, the one it opened).
HWND frontOf(HWND window) {
    HWND front = window;
    for (int depth = 0; depth < 64; ++depth) {
        const Window* w = findWindow(front);
        if (!w || w->enabled)
            break;
        const HWND popup = enabledPopupOf(front);
        if (popup == 0)
            break;
        front = popup;
    }
    return front;
}

bool carryOut(HWND window, CopyRequest request) {
    if (!findWindow(window))
        return false;
    if (request == CopyRequest::openIcon)
        return OpenIcon(window) != FALSE;
    if (backend().raiseMessageBox())
        return true;
    return BringWindowToTop(frontOf(window)) != FALSE;
}
} // namespace

void postCopyRequest(HWND window, CopyRequest request, CopyAnswer answer) {
    static uint32_t next = 0;
    const uint32_t id = ++next;
    waiting().emplace(id, Waiting{window, request, std::move(answer)});
    if (!PostMessage(0, WM_COPYREQUEST, 0, static_cast<LPARAM>(id))) {
        CopyAnswer a = std::move(waiting()[id].answer);
        waiting().erase(id);
        if (a)
            a(false);
    }
}

bool dispatchCopyRequest(const MSG& msg) {
    if (msg.hwnd != 0 || msg.message != WM_COPYREQUEST)
        return false;
    auto it = waiting().find(static_cast<uint32_t>(msg.lParam));
    if (it == waiting().end())
        return true;
    Waiting w = std::move(it->second);
    waiting().erase(it);
    const bool done = carryOut(w.window, w.request);
    if (w.answer)
        w.answer(done);
    return true;
}

void answerWaitingCopyRequests() {
    MSG msg{};
    for (int guard = 0; guard < 1000; ++guard) {
        if (!PeekMessage(&msg, 0, WM_COPYREQUEST, WM_COPYREQUEST, PM_NOREMOVE) ||
            msg.message != WM_COPYREQUEST)
            return;
        PeekMessage(&msg, 0, WM_COPYREQUEST, WM_COPYREQUEST, PM_REMOVE);
        dispatchCopyRequest(msg);
    }
}

} // namespace platform::ui
