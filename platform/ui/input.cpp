// User input from the backend, turned into posted messages.
#include "platform/ui/input.h"
#include "platform/message.h"
#include "platform/ui/window_state.h"
#include "platform/window.h"

namespace platform::ui {

bool acceptsInput(HWND handle) {
    for (HWND h = handle; h != 0;) {
        const Window* w = findWindow(h);
        if (!w || !w->enabled)
            return false;
        if (!(w->style & WS_CHILD))
            return true;
        h = w->parent;
    }
    return false;
}

bool isInputMessage(UINT message) {
    constexpr UINT firstKey = 0x0100, lastKey = 0x0108;     // WM_KEYDOWN ... WM_SYSDEADCHAR
    constexpr UINT firstMouse = 0x0200, lastMouse = 0x0209; // WM_MOUSEMOVE ... WM_MBUTTONDBLCLK
    return (message >= firstKey && message <= lastKey) ||
           (message >= firstMouse && message <= lastMouse) || message == WM_COMMAND ||
           message == WM_SYSCOMMAND;
}

namespace {
WORD signedWord(int v) {
    if (v < -32768)
        v = -32768;
    if (v > 32767)
        v = 32767;
    return static_cast<WORD>(static_cast<int16_t>(v));
}
} // namespace

void mouseInput(HWND window, MouseAction action, int x, int y, WORD keyState) {
    const HWND capture = state().capture;
    HWND target = window;
    if (capture != 0 && capture != window && findWindow(capture) && findWindow(window)) {
        // Coordinates move into the capturing window's client area, negative when outside.
        const POINT from = clientOrigin(*findWindow(window));
        const POINT to = clientOrigin(*findWindow(capture));
        x += from.x - to.x;
        y += from.y - to.y;
        target = capture;
    }
    if (capture == 0 && !acceptsInput(target))
        return;
    if (capture != 0 && !findWindow(target))
        return;
    UINT message = WM_MOUSEMOVE;
    switch (action) {
    case MouseAction::Press:
        message = WM_LBUTTONDOWN;
        break;
    case MouseAction::DoubleClick: {
        const Window* w = findWindow(target);
        const WindowClass* c = w ? findClass(w->className) : nullptr;
        message = c && (c->style & CS_DBLCLKS) ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        break;
    }
    case MouseAction::Move:
        message = WM_MOUSEMOVE;
        break;
    case MouseAction::Release:
        message = WM_LBUTTONUP;
        break;
    }
    PostMessage(target, message, keyState, MAKELPARAM(signedWord(x), signedWord(y)));
}

namespace {
BYTE& heldModifiers() {
    static BYTE m = 0;
    return m;
}
} // namespace

BYTE keyModifiers() {
    return heldModifiers();
}

void keyInput(HWND window, WORD virtualKey, BYTE modifiers, LPARAM keyData) {
    if (!acceptsInput(window))
        return;
    heldModifiers() = modifiers;
    PostMessage(window, (modifiers & FALT) ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, keyData);
}

void charInput(HWND window, BYTE character) {
    if (!acceptsInput(window))
        return;
    PostMessage(window, WM_CHAR, character, 1);
}

void closeButton(HWND window) {
    if (!acceptsInput(window))
        return;
    PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void menuCommand(HWND window, UINT id) {
    if (!acceptsInput(window))
        return;
    PostMessage(window, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

void minimised(HWND window, bool iconic) {
    Window* w = findWindow(window);
    if (!w || w->iconic == iconic)
        return;
    if (iconic) {
        w->iconic = true;
    } else {
        OpenIcon(window);
    }
}

} // namespace platform::ui
