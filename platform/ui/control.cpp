// The control classes: their window procedures over ControlState, and the user's actions.
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/meter.h"
#include "platform/secret_wipe.h"
#include "platform/ui/control_state.h"
#include "platform/ui/dialog_state.h"
#include "platform/ui/input.h"
#include "platform/window.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace platform::ui {
namespace {

ControlView*& installedView() {
    static ControlView* view = nullptr;
    return view;
}

std::string_view textOf(LPARAM lParam) {
    const char* p = textFromParam(lParam);
    return p ? std::string_view(p) : std::string_view();
}

char* bufferOf(LPARAM lParam) {
    return bufferFromParam(lParam);
}

// Copies at most size - 1 bytes and a zero; the count copied.
LRESULT copyOut(std::string_view text, WPARAM size, LPARAM lParam) {
    char* out = bufferOf(lParam);
    if (!out || size == 0) {
        return 0;
    }
    const std::size_t n = std::min<std::size_t>(text.size(), size - 1u);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

// Messages every control answers alike: its text.
bool commonMessage(Window& w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_SETTEXT:
        // An lParam that is no text of this call is refused and changes nothing.
        if (!textFromParam(lParam)) {
            *result = FALSE;
            return true;
        }
        w.text = std::string(textOf(lParam));
        if (ControlState* s = controlState(w.handle)) {
            s->modified = false;
        }
        notifyControlChanged(w.handle);
        *result = TRUE;
        return true;
    case WM_GETTEXT:
        *result = copyOut(w.text, wParam, lParam);
        return true;
    case WM_GETTEXTLENGTH:
        *result = static_cast<LRESULT>(w.text.size());
        return true;
    case WM_ENABLE:
        notifyControlChanged(w.handle);
        *result = 0;
        return true;
    default:
        return false;
    }
}

LRESULT createState(HWND window, DWORD style, const std::string& className) {
    Window* w = findWindow(window);
    if (!w) {
        return -1;
    }
    ControlState s;
    s.kind = controlKind(className, style);
    s.uppercase = (style & ES_UPPERCASE) != 0 && s.kind == ControlKind::Edit;
    s.extended = (style & LBS_EXTENDEDSEL) != 0;
    w->controlData = s;
    return 0;
}

// What a control class adds to the messages every control answers alike.
using ClassMessage = LRESULT (*)(HWND, ControlState&, UINT, WPARAM, LPARAM);

// The procedure of every control class: creation, the common messages, then the class's own.
LRESULT controlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, ClassMessage own) {
    Window* w = findWindow(window);
    if (!w) {
        return 0;
    }
    if (message == WM_CREATE) {
        return createState(window, w->style, w->className);
    }
    LRESULT r = 0;
    if (commonMessage(*w, message, wParam, lParam, &r)) {
        return r;
    }
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_CHAR) {
        // Dialog keys that reach a control untranslated are its dialog's keys still.
        const MSG key{window, message, wParam, lParam, 0, POINT{0, 0}};
        if (translateDialogKey(topLevelOf(window), key)) {
            return 0;
        }
    }
    ControlState* s = controlState(window);
    return s && own ? own(window, *s, message, wParam, lParam)
                    : DefWindowProc(window, message, wParam, lParam);
}

// A radio button is a tab stop while it is checked, so that Tab stops at the checked button
// of each set and passes over the others.
void setChecked(HWND window, ControlState& s, bool checked) {
    s.checked = checked;
    Window* w = findWindow(window);
    if (w && s.kind == ControlKind::RadioButton) {
        w->style = checked ? (w->style | WS_TABSTOP) : (w->style & ~WS_TABSTOP);
    }
}

LRESULT buttonMessage(HWND window, ControlState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == BM_GETCHECK) {
        return s.checked ? BST_CHECKED : BST_UNCHECKED;
    }
    if (message == BM_SETCHECK) {
        const bool next = wParam != BST_UNCHECKED;
        if (next != s.checked) {
            setChecked(window, s, next);
            notifyControlChanged(window);
        }
        return 0;
    }
    if (message == BM_CLICK) {
        userClicked(window);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT editMessage(HWND window, ControlState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case EM_LIMITTEXT:
        // 0 lifts the limit to the largest text an edit control holds.
        s.limit = wParam == 0 ? defaultEditLimit : static_cast<int32_t>(wParam);
        notifyControlChanged(window);
        return 0;
    case EM_GETMODIFY:
        return s.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        s.modified = wParam != 0;
        return 0;
    case EM_SETSEL: {
        const auto length = static_cast<int32_t>(findWindow(window)->text.size());
        const auto clampTo = [length](WORD v) {
            return v == 0xFFFF ? length : std::min<int32_t>(v, length);
        };
        s.selectionStart = clampTo(LOWORD(lParam));
        s.selectionEnd = clampTo(HIWORD(lParam));
        controlView().editSelectionSet(window, s.selectionStart, s.selectionEnd);
        return 0;
    }
    case EM_GETSEL:
        return MAKELPARAM(s.selectionStart, s.selectionEnd);
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

LRESULT listMessage(HWND window, ControlState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto count = static_cast<int32_t>(s.items.size());
    const auto index = static_cast<int32_t>(static_cast<int16_t>(wParam));
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        if (!textFromParam(lParam)) {
            return LB_ERR;
        }
        // Never sorted: LB_ADDSTRING appends, and -1 (or a line past the end) appends too.
        int32_t at = (message == LB_ADDSTRING || index < 0 || index > count) ? count : index;
        s.items.insert(s.items.begin() + at, std::string(textOf(lParam)));
        s.selected.insert(s.selected.begin() + at, false);
        if (s.current >= at) {
            ++s.current;
        }
        if (s.anchor >= at) {
            ++s.anchor;
        }
        controlView().listLineInserted(window, at);
        return at;
    }
    case LB_RESETCONTENT:
        // A list may have shown passwords or passphrases: its lines go overwritten.
        for (std::string& item : s.items) {
            platform::wipeSecret(item);
        }
        s.items.clear();
        s.selected.clear();
        s.current = -1;
        s.anchor = -1;
        notifyControlChanged(window);
        return 0;
    case WM_KEYDOWN:
        if (listKeyDown(window, s, static_cast<WORD>(wParam), keyModifiers())) {
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    case WM_CHAR:
        listCharTyped(window, s, static_cast<char>(wParam));
        return 0;
    case LB_GETCOUNT:
        return count;
    case LB_GETCURSEL:
        return s.current >= 0 && s.current < count ? s.current : LB_ERR;
    case LB_SETCURSEL:
        if (s.extended) {
            return LB_ERR;
        }
        std::fill(s.selected.begin(), s.selected.end(), false);
        s.current = index >= 0 && index < count ? index : -1;
        if (s.current >= 0) {
            s.selected[static_cast<std::size_t>(s.current)] = true;
        }
        notifyControlChanged(window);
        return s.current >= 0 ? s.current : LB_ERR;
    case LB_SETSEL: {
        if (!s.extended) {
            return LB_ERR;
        }
        const int32_t line = static_cast<int32_t>(static_cast<int16_t>(LOWORD(lParam)));
        if (line == -1) {
            std::fill(s.selected.begin(), s.selected.end(), wParam != 0);
        } else if (line >= 0 && line < count) {
            s.selected[static_cast<std::size_t>(line)] = wParam != 0;
            s.current = line;
        } else {
            return LB_ERR;
        }
        notifyControlChanged(window);
        return 0;
    }
    case LB_GETSEL:
        if (index < 0 || index >= count) {
            return LB_ERR;
        }
        return s.selected[static_cast<std::size_t>(index)] ? 1 : 0;
    case LB_GETSELCOUNT:
        return static_cast<LRESULT>(std::count(s.selected.begin(), s.selected.end(), true));
    case LB_GETTEXT:
        if (index < 0 || index >= count) {
            return LB_ERR;
        }
        if (!bufferFromParam(lParam)) {
            return LB_ERR;
        }
        return copyOut(s.items[static_cast<std::size_t>(index)], listTextMax + 1, lParam);
    case LB_GETTEXTLEN:
        if (index < 0 || index >= count) {
            return LB_ERR;
        }
        return static_cast<LRESULT>(s.items[static_cast<std::size_t>(index)].size());
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

LRESULT meterMessage(HWND window, ControlState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MTM_SETRANGE:
        s.meterRange = wParam == 0 ? 1 : wParam;
        break;
    case MTM_SETPOS:
        s.meterPosition = wParam;
        break;
    case MTM_SETCOLOUR:
        s.meterColour = static_cast<COLORREF>(lParam);
        break;
    case MTM_GETPOS:
        return s.meterPosition;
    case MTM_GETRANGE:
        return s.meterRange;
    case MTM_GETCOLOUR:
        return static_cast<LRESULT>(s.meterColour);
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
    notifyControlChanged(window);
    return 0;
}

LRESULT buttonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return controlProc(window, message, wParam, lParam, buttonMessage);
}

LRESULT editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return controlProc(window, message, wParam, lParam, editMessage);
}

LRESULT listBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return controlProc(window, message, wParam, lParam, listMessage);
}

LRESULT staticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return controlProc(window, message, wParam, lParam, nullptr);
}

LRESULT meterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return controlProc(window, message, wParam, lParam, meterMessage);
}

// The window of a control and its state, both nullptr unless it is a control of that kind.
struct Control {
    Window* window = nullptr;
    ControlState* state = nullptr;
};
Control controlOfKind(HWND control, ControlKind kind) {
    Window* w = findWindow(control);
    ControlState* s = controlState(control);
    if (!w || !s || s->kind != kind) {
        return {};
    }
    return {w, s};
}

// The kinds the low bits of a button's and a static's style name; any other value is a plain
// push button or left-aligned text.
struct StyleKind {
    DWORD style;
    ControlKind kind;
};
constexpr StyleKind buttonKinds[] = {
    {BS_DEFPUSHBUTTON, ControlKind::DefaultPushButton},
    {BS_AUTOCHECKBOX, ControlKind::CheckBox},
    {BS_AUTORADIOBUTTON, ControlKind::RadioButton},
    {BS_GROUPBOX, ControlKind::GroupBox},
};
constexpr StyleKind staticKinds[] = {
    {SS_CENTER, ControlKind::TextCentre},
    {SS_ICON, ControlKind::Icon},
    {SS_BLACKRECT, ControlKind::BlackRect},
    {SS_BLACKFRAME, ControlKind::BlackFrame},
    {SS_LEFTNOWORDWRAP, ControlKind::TextLeftNoWrap},
};

template <std::size_t N>
ControlKind kindOfStyle(const StyleKind (&table)[N], DWORD lowBits, ControlKind otherwise) {
    for (const StyleKind& entry : table) {
        if (entry.style == lowBits) {
            return entry.kind;
        }
    }
    return otherwise;
}

// Queues the notification a control sends its dialog.
void notifyParent(const Window& w, WORD code) {
    PostMessage(w.parent, WM_COMMAND, static_cast<WPARAM>(w.id), MAKELPARAM(w.handle, code));
}

} // namespace

ControlKind controlKind(std::string_view className, DWORD style) {
    const auto is = [&](const char* name) {
        return className.size() == std::strlen(name) &&
               strncasecmp(className.data(), name, className.size()) == 0;
    };
    if (is("BUTTON")) {
        return kindOfStyle(buttonKinds, style & 0xF, ControlKind::PushButton);
    }
    if (is("EDIT")) {
        return ControlKind::Edit;
    }
    if (is("LISTBOX")) {
        return ControlKind::ListBox;
    }
    if (is(meterClassName)) {
        return ControlKind::Meter;
    }
    return kindOfStyle(staticKinds, style & 0x1F, ControlKind::TextLeft);
}

void registerControlClasses() {
    [[maybe_unused]] static const bool registered = [] {
        const std::pair<const char*, WNDPROC> classes[] = {
            {"BUTTON", buttonProc},   {"EDIT", editProc},          {"STATIC", staticProc},
            {"LISTBOX", listBoxProc}, {meterClassName, meterProc},
        };
        for (const auto& [name, proc] : classes) {
            WNDCLASS wc{};
            wc.lpfnWndProc = proc;
            wc.lpszClassName = name;
            RegisterClass(&wc);
        }
        return true;
    }();
}

ControlState* controlState(HWND control) {
    Window* w = findWindow(control);
    return w ? std::any_cast<ControlState>(&w->controlData) : nullptr;
}

ControlView& controlView() {
    static ControlView none;
    return installedView() ? *installedView() : none;
}

void setControlView(ControlView* view) {
    installedView() = view;
}

void notifyControlChanged(HWND control) {
    controlView().controlChanged(control);
}

void userClicked(HWND control) {
    Window* w = findWindow(control);
    ControlState* s = controlState(control);
    if (!w || !s || !w->enabled) {
        return;
    }
    if (s->kind == ControlKind::CheckBox) {
        s->checked = !s->checked;
    } else if (s->kind == ControlKind::RadioButton) {
        // Each radio button checks only itself; the dialog keeps its group.
        setChecked(control, *s, true);
    } else if (s->kind != ControlKind::PushButton && s->kind != ControlKind::DefaultPushButton) {
        return;
    }
    notifyControlChanged(control);
    notifyParent(*w, BN_CLICKED);
}

void userEdited(HWND control, std::string_view text) {
    const auto [w, s] = controlOfKind(control, ControlKind::Edit);
    if (!w) {
        return;
    }
    std::string next(text);
    if (s->uppercase) {
        std::transform(next.begin(), next.end(), next.begin(), upperCp1252);
    }
    // Any edit of the user counts, also one that gives the same text (a selection typed over
    // with what it held).
    s->modified = true;
    if (next != w->text) {
        w->text = std::move(next);
        notifyControlChanged(control);
    }
    notifyParent(*w, EN_CHANGE);
}

void userSelectionChanged(HWND control, const std::vector<int32_t>& lines, int32_t currentLine) {
    const auto [w, s] = controlOfKind(control, ControlKind::ListBox);
    if (!w) {
        return;
    }
    std::fill(s->selected.begin(), s->selected.end(), false);
    for (int32_t line : lines) {
        if (line >= 0 && line < static_cast<int32_t>(s->selected.size())) {
            s->selected[static_cast<std::size_t>(line)] = true;
            if (!s->extended) {
                break;
            }
        }
    }
    s->current =
        currentLine >= 0 && currentLine < static_cast<int32_t>(s->items.size()) ? currentLine : -1;
    // A click that selects one line starts the next Shift selection there.
    if (s->current >= 0 && lines.size() == 1 && lines[0] == s->current) {
        s->anchor = s->current;
    }
    if (w->style & LBS_NOTIFY) {
        notifyParent(*w, LBN_SELCHANGE);
    }
}

void userDoubleClicked(HWND control, int32_t line) {
    const auto [w, s] = controlOfKind(control, ControlKind::ListBox);
    if (!w || line < 0 || line >= static_cast<int32_t>(s->items.size())) {
        return;
    }
    if (w->style & LBS_NOTIFY) {
        notifyParent(*w, LBN_DBLCLK);
    }
}

void userFocused(HWND control) {
    if (findWindow(control) && GetFocus() != control) {
        SetFocus(control);
    }
}

char upperCp1252(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') {
        return static_cast<char>(b - 0x20);
    }
    // à to þ, but not the division sign ÷.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) {
        return static_cast<char>(b - 0x20);
    }
    switch (b) {
    case 0x9A: // š
        return static_cast<char>(0x8A);
    case 0x9C: // œ
        return static_cast<char>(0x8C);
    case 0x9E: // ž
        return static_cast<char>(0x8E);
    case 0xFF: // ÿ
        return static_cast<char>(0x9F);
    default:
        return c;
    }
}

} // namespace platform::ui
