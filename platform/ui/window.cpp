// Classes, window creation and destruction, the default window procedure.
#include "platform/window.h"
#include "platform/message.h"
#include "platform/paint.h"
#include "platform/ui/backend.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window_state.h"
#include <algorithm>

using namespace platform::ui;

BOOL RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc)
        return FALSE;
    if (findClass(wc->lpszClassName))
        return FALSE;
    auto c = std::make_unique<WindowClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->classWord = wc->cbClsExtra;
    c->windowExtra = wc->cbWndExtra;
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    if (wc->lpszMenuName)
        c->menuName = wc->lpszMenuName;
    state().classes.push_back(std::move(c));
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, const char* className, WNDCLASS* out) {
    if (!className || !out)
        return FALSE;
    *out = WNDCLASS{};
    if (const WindowClass* c = findClass(className)) {
        out->style = c->style;
        out->lpfnWndProc = c->proc;
        out->cbClsExtra = c->classWord;
        out->cbWndExtra = c->windowExtra;
        out->hInstance = c->instance;
        out->hIcon = c->icon;
        out->hCursor = c->cursor;
        out->hbrBackground = c->background;
        out->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
        out->lpszClassName = c->name.c_str();
        return TRUE;
    }
    // Not ours: the class of the copy of the program that ran first, if there is one.
    int16_t word = 0;
    if (!backend().previousClassWord(className, &word))
        return FALSE;
    out->cbClsExtra = word;
    out->lpszClassName = className;
    return TRUE;
}

WORD SetClassWord(HWND window, int16_t index, WORD value) {
    Window* w = findWindow(window);
    if (!w || index != GCW_CBCLSEXTRA)
        return 0;
    WindowClass* c = findClass(w->className);
    if (!c)
        return 0;
    const WORD old = static_cast<WORD>(c->classWord);
    c->classWord = static_cast<int16_t>(value);
    return old;
}

HWND CreateWindow(const char* className, const char* title, DWORD style, int16_t x, int16_t y,
                  int16_t width, int16_t height, HWND parent, HMENU menu, HINSTANCE instance,
                  void*) {
    if (!className)
        return 0;
    const WindowClass* c = findClass(className);
    if (!c)
        return 0;
    if ((style & WS_CHILD) && !findWindow(parent))
        return 0;
    auto& st = state();
    // A freed slot is taken again only with a new generation: a stale handle names nothing.
    const HWND handle = st.windows.add(std::make_unique<Window>());
    if (handle == 0)
        return 0;
    Window& ref = **st.windows.find(handle);
    ref.handle = handle;
    ref.className = c->name;
    ref.proc = c->proc;
    ref.text = title ? title : "";
    ref.style = style & ~(WS_VISIBLE | WS_MINIMIZE);
    ref.parent = findWindow(parent) ? parent : 0;
    ref.instance = instance;
    ref.enabled = (style & WS_DISABLED) == 0;
    if (style & WS_CHILD) {
        ref.id = static_cast<int16_t>(menu);
    } else {
        ref.menu = menu;
        if (ref.menu == 0 && !c->menuName.empty())
            ref.menu = LoadMenu(instance, c->menuName.c_str());
    }
    ref.rect = RECT{x, y, static_cast<int16_t>(x + std::max<int16_t>(width, 0)),
                    static_cast<int16_t>(y + std::max<int16_t>(height, 0))};
    st.order.push_back(handle);
    ref.client = Image(clientWidth(ref), clientHeight(ref));

    backend().createWindow(ref);
    if (SendMessage(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    if (!findWindow(handle))
        return 0; // destroyed during WM_CREATE
    if (style & WS_VISIBLE)
        ShowWindow(handle, (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW);
    return handle;
}

namespace {
void sendDestroy(HWND handle, std::vector<HWND>& doomed) {
    Window* w = findWindow(handle);
    if (!w || w->destroying)
        return;
    w->destroying = true;
    doomed.push_back(handle);
    auto& st = state();
    if (st.capture == handle)
        ReleaseCapture();
    if (st.focus == handle)
        st.focus = 0;
    // The window hears of its end first, then its children; windows it owns go with it.
    SendMessage(handle, WM_DESTROY, 0, 0);
    for (HWND h : allWindows()) {
        const Window* o = findWindow(h);
        if (o && o->parent == handle)
            sendDestroy(h, doomed);
    }
}
} // namespace

BOOL DestroyWindow(HWND window) {
    Window* w = findWindow(window);
    if (!w || w->destroying)
        return FALSE;
    std::vector<HWND> doomed;
    sendDestroy(window, doomed);
    auto& st = state();
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        Window* d = findWindow(*it);
        if (!d)
            continue;
        if (d->visible && !(d->style & WS_CHILD)) {
            d->visible = false;
            backend().visibilityChanged(*d);
        }
        backend().destroyWindow(*d);
        dropMessagesFor(*it);
        st.order.erase(std::remove(st.order.begin(), st.order.end(), *it), st.order.end());
        st.windows.remove(*it);
    }
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return findWindow(window) ? TRUE : FALSE;
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_SYSCOMMAND:
        if (wParam == SC_CLOSE)
            SendMessage(window, WM_CLOSE, 0, 0);
        else if (wParam == SC_MINIMIZE)
            ShowWindow(window, SW_MINIMIZE);
        else if (wParam == SC_RESTORE)
            ShowWindow(window, SW_RESTORE);
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_PAINT: {
        // A window that does not paint is validated all the same, so it is not asked again.
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_QUERYENDSESSION:
        return 1;
    default:
        return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(window, message, wParam, lParam)
                : DefWindowProc(window, message, wParam, lParam);
}

HWND GetWindow(HWND window, UINT relation) {
    if (relation == GW_CHILD) {
        const std::vector<HWND> children = childrenOf(window);
        return children.empty() ? 0 : children.front();
    }
    const Window* w = findWindow(window);
    if (relation != GW_HWNDNEXT || !w || !(w->style & WS_CHILD)) {
        return 0;
    }
    const std::vector<HWND> siblings = childrenOf(w->parent);
    const auto at = std::find(siblings.begin(), siblings.end(), window);
    return at == siblings.end() || at + 1 == siblings.end() ? 0 : *(at + 1);
}
