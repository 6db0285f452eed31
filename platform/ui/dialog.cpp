// The dialog manager: DialogBox over the registered templates, its nested loop, and the dialog
// operations on controls.
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/resource.h"
#include "platform/ui/backend.h"
#include "platform/ui/control_state.h"
#include "platform/ui/dialog_state.h"
#include "platform/ui/opened_hook.h"
#include "platform/window.h"

#include <algorithm>

using namespace platform::ui;

namespace {

constexpr const char* fontFamily = "DejaVu Sans";
// A list box whose view reported no line count reckons its lines from this: 12 + 3 makes 15 pixels
// a line, so a client height of 100 shows 6.
constexpr int16_t fontPixels = 12;

// The dialog's own procedure sees a message first, and a nonzero answer ends the handling. State
// is stored only after CreateWindow returns, so messages sent during creation fall through to the
// defaults.
LRESULT dialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* d = dialogState(window);
    if (d && d->proc && message != WM_CREATE) {
        const BOOL handled = d->proc(window, message, wParam, lParam);
        // The procedure may have destroyed the window; then even an answer of 0 must not lead on
        // to the default handling.
        if (handled != 0 || !IsWindow(window)) {
            return handled;
        }
    }
    switch (message) {
    case WM_KEYDOWN: {
        // Enter and Esc reach the dialog itself when no control took them.
        const MSG msg{window, message, wParam, lParam, 0, POINT{0, 0}};
        if (translateDialogKey(window, msg)) {
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    }
    case WM_SYSCOMMAND:
        if (wParam != SC_CLOSE) {
            return DefWindowProc(window, message, wParam, lParam);
        }
        [[fallthrough]];
    case WM_CLOSE:
        // Closing a dialog is its cancel command; a dialog without a system menu has none.
        if (const Window* w = findWindow(window); w && (w->style & WS_SYSMENU)) {
            // Posted rather than sent, so the cancel command arrives through the loop like a
            // click. Without a cancel button the handle in lParam is 0, but wParam still says
            // IDCANCEL.
            PostMessage(window, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(window, IDCANCEL), 0));
        }
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

void registerDialogClass() {
    // The static's initialiser runs on the first call only, so later dialogs register nothing
    // again.
    [[maybe_unused]] static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = dialogWindowProc;
        wc.lpszClassName = dialogClassName;
        RegisterClass(&wc);
        registerControlClasses();
        return true;
    }();
}

// Multiplies in 32 bits before dividing, as the product may not fit 16: 5000 units at base 8 make
// 40000, then 10000 after dividing by 4. Fractions are cut off toward zero.
int16_t toPixels(int16_t units, int16_t base, int16_t per) {
    return static_cast<int16_t>(static_cast<int32_t>(units) * base / per);
}

bool isDefaultButton(const DialogItemTemplate& item) {
    return controlKind(item.className ? item.className : "", item.style) ==
           ControlKind::DefaultPushButton;
}

HWND createDialog(HINSTANCE instance, const DialogTemplate& t, HWND owner) {
    const RECT client = platform::dialogUnitsToPixels(t.x, t.y, t.cx, t.cy);
    // Created hidden, so that WM_INITDIALOG can fill the controls before DialogBox shows the
    // window. Without WS_CHILD it is a top-level window, which is how frontOf finds it through its
    // owner.
    const DWORD style = t.style & ~(WS_VISIBLE | WS_CHILD);
    const Insets in = frameInsets(style, false, false);
    int16_t x = client.left;
    int16_t y = client.top;
    if (!(t.style & DS_ABSALIGN)) {
        if (const Window* o = findWindow(owner)) {
            const POINT origin = clientOrigin(*o);
            x = static_cast<int16_t>(x + origin.x);
            y = static_cast<int16_t>(y + origin.y);
        }
    }
    // The template measures the client area, so the frame is added around it: a client width of
    // 200 with insets of 1 on both sides makes a window 202 wide.
    const auto width = static_cast<int16_t>(client.right - client.left + in.left + in.right);
    const auto height = static_cast<int16_t>(client.bottom - client.top + in.top + in.bottom);
    return CreateWindow(dialogClassName, t.caption ? t.caption : "", style, x, y, width, height,
                        owner, 0, instance, nullptr);
}

bool createControls(HINSTANCE instance, HWND dialog, const DialogTemplate& t) {
    for (const DialogItemTemplate& item : t.items) {
        const RECT r = platform::dialogUnitsToPixels(item.x, item.y, item.cx, item.cy);
        const HWND control = CreateWindow(
            item.className, item.text ? item.text : "", item.style | WS_CHILD | WS_VISIBLE, r.left,
            r.top, static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top),
            dialog, static_cast<HMENU>(static_cast<uint16_t>(item.id)), instance, nullptr);
        if (control == 0) {
            return false;
        }
    }
    return true;
}

// The first enabled control with a tab stop takes the focus, as WM_INITDIALOG's TRUE asks;
// an edit offers its whole text, so that typing replaces it.
void focusFirstControl(HWND dialog) {
    if (const HWND first = nextTabStop(dialog, 0, false)) {
        focusDialogControl(first);
    }
}

// The dialog's own loop, until EndDialog or until nothing can ever come (no display).
void runLoop(HWND dialog) {
    for (;;) {
        // Looked up afresh on each pass, because the message just dispatched may have ended the
        // dialog or destroyed its window.
        const DialogState* d = dialogState(dialog);
        if (!d || d->ended) {
            return;
        }
        MSG msg{};
        if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The program's own loop must still see it.
                PostQuitMessage(static_cast<int16_t>(msg.wParam));
                // EndDialog has not been called at this point, so DialogBox returns -1.
                return;
            }
            if (translateDialogKey(dialog, msg)) {
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            continue;
        }
        if (!backend().waitForEvents()) {
            return;
        }
    }
}

} // namespace

namespace platform::ui {

// Null for an unknown window and for one whose dialogData holds no DialogState. The pointer leads
// into the window's own data and must not be kept past its destruction.
DialogState* dialogState(HWND dialog) {
    Window* w = findWindow(dialog);
    return w ? std::any_cast<DialogState>(&w->dialogData) : nullptr;
}

} // namespace platform::ui

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
    return proc;
}

void FreeProcInstance(FARPROC) {}

int16_t DialogBox(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc) {
    const DialogTemplate* t = templateName ? platform::findDialog(templateName) : nullptr;
    if (!t || !proc) {
        return -1;
    }
    registerDialogClass();
    const HWND dialog = createDialog(instance, *t, owner);
    if (dialog == 0) {
        return -1;
    }
    DialogState state;
    state.proc = proc;
    state.templateName = templateName;
    for (const DialogItemTemplate& item : t->items) {
        if (isDefaultButton(item)) {
            state.defaultId = item.id;
            break;
        }
    }
    // Stored before the controls are made, so the dialog procedure already hears messages sent
    // while they are created.
    findWindow(dialog)->dialogData = std::move(state);
    if (!createControls(instance, dialog, *t)) {
        DestroyWindow(dialog);
        return -1;
    }
    controlView().dialogCreated(dialog);

    // Remembered so that an owner that was already disabled stays disabled when this dialog
    // closes.
    const bool ownerWasEnabled = IsWindowEnabled(owner) != 0;
    if (owner != 0) {
        EnableWindow(owner, FALSE);
    }
    if (SendMessage(dialog, WM_INITDIALOG, 0, 0) != 0 && IsWindow(dialog)) {
        focusFirstControl(dialog);
    }
    // WM_INITDIALOG may already have called EndDialog; the dialog is then never shown and its loop
    // never runs.
    if (const DialogState* d = dialogState(dialog); d && !d->ended) {
        if (!IsWindowVisible(dialog)) {
            ShowWindow(dialog, SW_SHOW);
        }
        // A copy, since the state holding the name goes away if a hook destroys the dialog.
        const std::string name = d->templateName;
        notifyOpened(platform::OpenedWindow{dialog, name.c_str()});
        runLoop(dialog);
    }
    const DialogState* d = dialogState(dialog);
    // Read before DestroyWindow takes the state along. A loop that stopped without EndDialog gives
    // -1, the same as a failed creation.
    const int16_t result = d && d->ended ? d->result : -1;
    if (owner != 0 && ownerWasEnabled) {
        EnableWindow(owner, TRUE);
    }
    if (IsWindow(dialog)) {
        controlView().dialogDestroying(dialog);
        DestroyWindow(dialog);
    }
    if (owner != 0 && ownerWasEnabled) {
        BringWindowToTop(owner);
    }
    return result;
}

// Only marks the dialog as ended: the window stays valid for the rest of the handler, and runLoop
// leaves on its next pass. A second call before that replaces the result.
BOOL EndDialog(HWND dialog, int16_t result) {
    DialogState* d = dialogState(dialog);
    if (!d) {
        return FALSE;
    }
    d->ended = true;
    d->result = result;
    return TRUE;
}

// When several controls share an id, the first in childrenOf's order is returned.
HWND GetDlgItem(HWND dialog, int16_t id) {
    for (HWND child : childrenOf(dialog)) {
        const Window* w = findWindow(child);
        if (w && w->id == id) {
            return child;
        }
    }
    return 0;
}

// An answer of 0 may mean a missing control as well as the control's own 0.
LRESULT SendDlgItemMessage(HWND dialog, int16_t id, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int16_t id, UINT check) {
    const HWND control = GetDlgItem(dialog, id);
    if (!control) {
        return FALSE;
    }
    SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(check), 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int16_t id) {
    const HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(SendMessage(control, BM_GETCHECK, 0, 0)) : 0;
}

// Remembers each range once, then sets every button in it: 10 to 12 with check 11 turns 10 and 12
// off and 11 on. A check outside the range clears them all, and ids without a control are passed
// over.
BOOL CheckRadioButton(HWND dialog, int16_t first, int16_t last, int16_t check) {
    if (DialogState* d = dialogState(dialog); d && first <= last) {
        const std::pair<int16_t, int16_t> set{first, last};
        if (std::find(d->radioSets.begin(), d->radioSets.end(), set) == d->radioSets.end()) {
            d->radioSets.push_back(set);
        }
    }
    // The counter is wider than the ids, so a range ending at 32767 still terminates.
    for (int32_t id = first; id <= last; ++id) {
        CheckDlgButton(dialog, static_cast<int16_t>(id), id == check ? BST_CHECKED : BST_UNCHECKED);
    }
    return TRUE;
}

BOOL SetDlgItemText(HWND dialog, int16_t id, const char* text) {
    const HWND control = GetDlgItem(dialog, id);
    if (!control) {
        return FALSE;
    }
    SendMessage(control, WM_SETTEXT, 0, textParam(text ? text : ""));
    return TRUE;
}

namespace platform {

// Right and bottom are converted from the far edge, not from the size, so that adjoining items
// meet despite rounding. At base 7, x 1 and cx 1 give 1 to 3, and an item at x 2 starts at 3.
RECT dialogUnitsToPixels(int16_t x, int16_t y, int16_t cx, int16_t cy) {
    return RECT{toPixels(x, kDialogBaseUnits.x, 4), toPixels(y, kDialogBaseUnits.y, 8),
                toPixels(static_cast<int16_t>(x + cx), kDialogBaseUnits.x, 4),
                toPixels(static_cast<int16_t>(y + cy), kDialogBaseUnits.y, 8)};
}

const char* dialogFontFamily() {
    return fontFamily;
}

int16_t dialogFontPixelSize() {
    return fontPixels;
}

} // namespace platform
