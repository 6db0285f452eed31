// The dialog manager's keys: Enter and Esc, Tab and Shift+Tab round the tab stops, the arrow
// keys within a group or a radio button set, and the mnemonic letters of buttons and texts,
// with Alt anywhere and without it where the focus is not in an edit or a list box.
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/ui/control_state.h"
#include "platform/ui/dialog_state.h"
#include "platform/ui/input.h"
#include "platform/window.h"

#include <algorithm>

namespace platform::ui {
namespace {

bool isTabStop(HWND control) {
    const Window* w = findWindow(control);
    return w && w->enabled && w->visible && (w->style & WS_TABSTOP);
}

bool isKind(HWND control, std::initializer_list<ControlKind> kinds) {
    const ControlState* s = controlState(control);
    return s && std::find(kinds.begin(), kinds.end(), s->kind) != kinds.end();
}

bool isPushButton(HWND control) {
    return isKind(control, {ControlKind::PushButton, ControlKind::DefaultPushButton});
}

// A push button with the focus takes Enter, as it then shows itself as the default button;
// from any other control Enter pushes the dialog's default button.
int16_t enterTarget(HWND focus, int16_t defaultId) {
    const Window* w = findWindow(focus);
    return w && w->enabled && isPushButton(focus) ? w->id : defaultId;
}

// Controls that take the focus: not the texts, frames, rectangles, icons and group boxes.
bool takesFocus(HWND control) {
    const Window* w = findWindow(control);
    return w && w->enabled && w->visible &&
           isKind(control,
                  {ControlKind::PushButton, ControlKind::DefaultPushButton, ControlKind::CheckBox,
                   ControlKind::RadioButton, ControlKind::Edit, ControlKind::ListBox});
}

bool isArrow(WPARAM key) {
    return key == vk::up || key == vk::down || key == vk::left || key == vk::right;
}

// The radio button before or after `from` in the set the procedure keeps it in (the ids of
// one CheckRadioButton range), wrapping round; 0 when `from` is in no set or alone in it.
HWND radioSetNeighbour(HWND dialog, const DialogState& d, HWND from, bool backwards) {
    const Window* w = findWindow(from);
    if (!w || !isKind(from, {ControlKind::RadioButton})) {
        return 0;
    }
    for (const auto& [first, last] : d.radioSets) {
        if (w->id < first || w->id > last) {
            continue;
        }
        const int32_t size = last - first + 1;
        for (int32_t step = 1; step < size; ++step) {
            const int32_t offset = ((w->id - first) + (backwards ? -step : step)) % size;
            const HWND next =
                GetDlgItem(dialog, static_cast<int16_t>(first + (offset + size) % size));
            if (next && isKind(next, {ControlKind::RadioButton}) && takesFocus(next)) {
                return next;
            }
        }
        return 0;
    }
    return 0;
}

// The control before or after `from` in its group, wrapping round within it. A group runs from
// a control with WS_GROUP up to the next one; a template without WS_GROUP is one group. 0 when
// nothing else in the group takes the focus.
HWND groupNeighbour(HWND dialog, HWND from, bool backwards) {
    const std::vector<HWND> children = childrenOf(dialog);
    const auto found = std::find(children.begin(), children.end(), from);
    if (found == children.end()) {
        return 0;
    }
    const auto startsGroup = [](HWND h) {
        const Window* w = findWindow(h);
        return w && (w->style & WS_GROUP);
    };
    auto first = found;
    while (first != children.begin() && !startsGroup(*first)) {
        --first;
    }
    auto end = found + 1;
    while (end != children.end() && !startsGroup(*end)) {
        ++end;
    }
    const auto size = static_cast<int32_t>(end - first);
    const auto at = static_cast<int32_t>(found - first);
    for (int32_t step = 1; step < size; ++step) {
        const int32_t index = ((at + (backwards ? -step : step)) % size + size) % size;
        if (takesFocus(first[index])) {
            return first[index];
        }
    }
    return 0;
}

// An arrow key moves to the next radio button of a set, else to the next control of the
// group; a radio button it lands on is checked as a click would check it.
void useArrow(HWND dialog, const DialogState& d, HWND from, bool backwards) {
    HWND next = radioSetNeighbour(dialog, d, from, backwards);
    if (next == 0) {
        next = groupNeighbour(dialog, from, backwards);
    }
    if (next == 0) {
        return;
    }
    focusDialogControl(next);
    if (isKind(next, {ControlKind::RadioButton})) {
        SendMessage(next, BM_CLICK, 0, 0);
    }
}

void sendCommand(HWND dialog, int16_t id) {
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id),
                MAKELPARAM(GetDlgItem(dialog, id), BN_CLICKED));
}

// The control whose text has the mnemonic `letter`: a button, a check box, a radio button or
// a text, enabled and visible, first in template order. 0 when none.
HWND mnemonicTarget(HWND dialog, char letter) {
    for (HWND child : childrenOf(dialog)) {
        const Window* w = findWindow(child);
        if (!w || !w->enabled || !w->visible ||
            !isKind(child,
                    {ControlKind::PushButton, ControlKind::DefaultPushButton, ControlKind::CheckBox,
                     ControlKind::RadioButton, ControlKind::TextLeft, ControlKind::TextCentre,
                     ControlKind::TextLeftNoWrap, ControlKind::GroupBox})) {
            continue;
        }
        if (mnemonicOf(w->text) == letter) {
            return child;
        }
    }
    return 0;
}

// A mnemonic moves the focus to its button and pushes it (so that the focus is there when the
// dialog stays open after the push), checks its box or radio button, and moves from a text or a
// group box to the next tab stop after it.
void useMnemonic(HWND dialog, HWND target) {
    if (isPushButton(target)) {
        focusDialogControl(target);
        sendCommand(dialog, findWindow(target)->id);
    } else if (isKind(target, {ControlKind::CheckBox, ControlKind::RadioButton})) {
        focusDialogControl(target);
        userClicked(target);
    } else if (const HWND next = nextTabStop(dialog, target, false)) {
        focusDialogControl(next);
    }
}

} // namespace

void focusDialogControl(HWND control) {
    SetFocus(control);
    controlView().focusControl(control);
    if (isKind(control, {ControlKind::Edit})) {
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }
}

HWND nextTabStop(HWND dialog, HWND from, bool backwards) {
    const std::vector<HWND> children = childrenOf(dialog);
    const auto n = static_cast<int32_t>(children.size());
    if (n == 0) {
        return 0;
    }
    const auto found = std::find(children.begin(), children.end(), from);
    // Starting from no control (or the dialog itself) is starting just outside either end.
    int32_t at = found == children.end() ? (backwards ? n : -1)
                                         : static_cast<int32_t>(found - children.begin());
    for (int32_t step = 0; step < n; ++step) {
        at = ((backwards ? at - 1 : at + 1) % n + n) % n;
        if (isTabStop(children[static_cast<std::size_t>(at)])) {
            return children[static_cast<std::size_t>(at)];
        }
    }
    return 0;
}

char mnemonicOf(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') {
            continue;
        }
        if (text[i + 1] == '&') {
            ++i; // "&&" is an ampersand
            continue;
        }
        return upperCp1252(text[i + 1]);
    }
    return 0;
}

bool translateDialogKey(HWND dialog, const MSG& msg) {
    if (topLevelOf(msg.hwnd) != dialog) {
        return false;
    }
    const DialogState* d = dialogState(dialog);
    if (!d) {
        return false;
    }
    if (msg.message == WM_CHAR) {
        // An edit and a list box take every character; elsewhere a letter is a mnemonic.
        if (isKind(msg.hwnd, {ControlKind::Edit, ControlKind::ListBox})) {
            return false;
        }
        const char letter = upperCp1252(static_cast<char>(msg.wParam));
        const HWND target = letter > ' ' ? mnemonicTarget(dialog, letter) : 0;
        if (target == 0) {
            return false;
        }
        useMnemonic(dialog, target);
        return true;
    }
    if (msg.message == WM_SYSKEYDOWN) {
        // Alt with a letter is a mnemonic wherever the focus is, in an edit too.
        const bool letter =
            (msg.wParam >= 'A' && msg.wParam <= 'Z') || (msg.wParam >= '0' && msg.wParam <= '9');
        const HWND target = letter ? mnemonicTarget(dialog, static_cast<char>(msg.wParam)) : 0;
        if (target == 0) {
            return false;
        }
        useMnemonic(dialog, target);
        return true;
    }
    if (msg.message != WM_KEYDOWN) {
        return false;
    }
    if (msg.wParam == vk::tab) {
        // Tab stops only: the dialog's own client area never takes the focus.
        const HWND from = msg.hwnd == dialog ? GetFocus() : msg.hwnd;
        if (const HWND next = nextTabStop(dialog, from, (keyModifiers() & FSHIFT) != 0)) {
            focusDialogControl(next);
        }
        return true;
    }
    if (isArrow(msg.wParam)) {
        // An edit and a list box keep their arrows.
        const HWND from = msg.hwnd == dialog ? GetFocus() : msg.hwnd;
        if (isKind(from, {ControlKind::Edit, ControlKind::ListBox})) {
            return false;
        }
        useArrow(dialog, *d, from, msg.wParam == vk::up || msg.wParam == vk::left);
        return true;
    }
    int16_t id = 0;
    if (msg.wParam == VK_RETURN) {
        id = enterTarget(msg.hwnd, d->defaultId);
    } else if (msg.wParam == VK_ESCAPE) {
        id = IDCANCEL;
    } else {
        return false;
    }
    sendCommand(dialog, id);
    return true;
}

} // namespace platform::ui
