// Showing, placing, enabling and naming windows; capture and focus; screen metrics.
#include "platform/message.h"
#include "platform/ui/backend.h"
#include "platform/ui/window_state.h"
#include "platform/window.h"
#include <algorithm>
#include <cstring>

using namespace platform::ui;

namespace {
bool onScreen(const Window& w) {
    return w.visible && !w.iconic;
}

// A window that comes onto the screen (first show, restore) must be painted afresh.
void afterVisibility(Window& w, bool wasOnScreen) {
    if (!wasOnScreen && onScreen(w))
        invalidate(w, nullptr, true);
    backend().visibilityChanged(w);
}

void resizeClient(Window& w) {
    const int16_t cw = clientWidth(w), ch = clientHeight(w);
    if (cw != w.client.width || ch != w.client.height) {
        w.client.resize(cw, ch);
        invalidate(w, nullptr, true);
    }
}
} // namespace

BOOL ShowWindow(HWND window, int16_t command) {
    Window* w = findWindow(window);
    if (!w)
        return FALSE;
    const BOOL wasVisible = w->visible ? TRUE : FALSE;
    const bool wasOnScreen = onScreen(*w);
    switch (command) {
    case SW_HIDE:
        w->visible = false;
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        w->visible = true;
        w->iconic = true;
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        w->visible = true;
        w->iconic = false;
        break;
    default:
        w->visible = true;
        break;
    }
    afterVisibility(*w, wasOnScreen);
    return wasVisible;
}

void UpdateWindow(HWND window) {
    Window* w = findWindow(window);
    if (w && w->invalid && onScreen(*w))
        SendMessage(window, WM_PAINT, 0, 0);
}

BOOL OpenIcon(HWND window) {
    Window* w = findWindow(window);
    if (!w)
        return backend().previousOpenIcon(window) ? TRUE : FALSE;
    const bool wasOnScreen = onScreen(*w);
    w->visible = true;
    w->iconic = false;
    afterVisibility(*w, wasOnScreen);
    return TRUE;
}

BOOL BringWindowToTop(HWND window) {
    Window* w = findWindow(window);
    if (!w)
        return backend().previousBringToTop(window) ? TRUE : FALSE;
    backend().raise(*w);
    return TRUE;
}

BOOL IsWindowVisible(HWND window) {
    const Window* w = findWindow(window);
    return w && w->visible ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    const Window* w = findWindow(window);
    return w && w->enabled ? TRUE : FALSE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    Window* w = findWindow(window);
    if (!w)
        return FALSE;
    const BOOL wasDisabled = w->enabled ? FALSE : TRUE;
    const bool next = enable != 0;
    if (w->enabled != next) {
        w->enabled = next;
        if (!next && state().capture == window)
            ReleaseCapture();
        backend().enabledChanged(*w);
        SendMessage(window, WM_ENABLE, next ? 1 : 0, 0);
    }
    return wasDisabled;
}

void SetWindowText(HWND window, const char* text) {
    Window* w = findWindow(window);
    if (!w)
        return;
    w->text = text ? text : "";
    backend().textChanged(*w);
}

int16_t GetWindowText(HWND window, char* buffer, int16_t size) {
    const Window* w = findWindow(window);
    if (!buffer || size <= 0)
        return 0;
    if (!w) {
        buffer[0] = '\0';
        return 0;
    }
    const size_t n = std::min(w->text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, w->text.data(), n);
    buffer[n] = '\0';
    return static_cast<int16_t>(n);
}

void GetWindowRect(HWND window, RECT* rect) {
    if (!rect)
        return;
    const Window* w = findWindow(window);
    if (!w) {
        *rect = RECT{0, 0, 0, 0};
        return;
    }
    *rect = w->rect;
    if ((w->style & WS_CHILD)) {
        if (const Window* p = findWindow(w->parent)) {
            const POINT o = clientOrigin(*p);
            rect->left = static_cast<int16_t>(rect->left + o.x);
            rect->right = static_cast<int16_t>(rect->right + o.x);
            rect->top = static_cast<int16_t>(rect->top + o.y);
            rect->bottom = static_cast<int16_t>(rect->bottom + o.y);
        }
    }
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int16_t x, int16_t y, int16_t width,
                  int16_t height, UINT flags) {
    Window* w = findWindow(window);
    if (!w)
        return FALSE;
    RECT r = w->rect;
    if (!(flags & SWP_NOMOVE)) {
        const int16_t cw = static_cast<int16_t>(r.right - r.left);
        const int16_t ch = static_cast<int16_t>(r.bottom - r.top);
        r = RECT{x, y, static_cast<int16_t>(x + cw), static_cast<int16_t>(y + ch)};
    }
    if (!(flags & SWP_NOSIZE))
        r = RECT{r.left, r.top, static_cast<int16_t>(r.left + std::max<int16_t>(width, 0)),
                 static_cast<int16_t>(r.top + std::max<int16_t>(height, 0))};
    const bool moved = r.left != w->rect.left || r.top != w->rect.top || r.right != w->rect.right ||
                       r.bottom != w->rect.bottom;
    w->rect = r;
    if (moved) {
        resizeClient(*w);
        backend().geometryChanged(*w);
    }
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST && !w->topmost) {
            w->topmost = true;
            backend().topmostChanged(*w);
        }
        backend().raise(*w);
    }
    if ((flags & SWP_SHOWWINDOW) && !w->visible) {
        const bool wasOnScreen = onScreen(*w);
        w->visible = true;
        afterVisibility(*w, wasOnScreen);
    }
    return TRUE;
}

int16_t GetSystemMetrics(int16_t index) {
    auto& st = state();
    int16_t width = st.screenWidth, height = st.screenHeight;
    if (width == 0 || height == 0)
        backend().screenSize(&width, &height);
    if (index == SM_CXSCREEN)
        return width;
    if (index == SM_CYSCREEN)
        return height;
    return 0;
}

HWND SetCapture(HWND window) {
    auto& st = state();
    const HWND old = st.capture;
    if (!findWindow(window))
        return old;
    st.capture = window;
    if (old != window)
        backend().captureChanged(window);
    return old;
}

void ReleaseCapture() {
    auto& st = state();
    if (st.capture == 0)
        return;
    st.capture = 0;
    backend().captureChanged(0);
}

HWND SetFocus(HWND window) {
    auto& st = state();
    const HWND old = st.focus;
    if (Window* w = findWindow(window)) {
        st.focus = window;
        backend().focus(*w);
    }
    return old;
}

HWND GetFocus() {
    return findWindow(state().focus) ? state().focus : 0;
}
