// The keys of a list box: the caret moves and the selection follows it, as Windows does it
// for single and extended selection; a typed character moves to the next line it begins.
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/ui/control_state.h"
#include "platform/window.h"

#include <algorithm>

namespace platform::ui {
namespace {

// Lines a list box shows: what its view reported, else its height in lines of the dialog
// font with a little leading.
int32_t linesShown(HWND control, const ControlState& s) {
    if (s.pageLines > 0) {
        return s.pageLines;
    }
    const Window* w = findWindow(control);
    const int32_t lineHeight = platform::dialogFontPixelSize() + 3;
    return w ? std::max<int32_t>(1, clientHeight(*w) / lineHeight) : 1;
}

// The line a key moves the caret to, or -1 when the key is not one of the list's.
int32_t lineForKey(WORD key, int32_t caret, int32_t count, int32_t page) {
    int32_t line = 0;
    switch (key) {
    // Left and Right step through the lines as Up and Down do.
    case vk::up:
    case vk::left:
        line = caret - 1;
        break;
    case vk::down:
    case vk::right:
        line = caret + 1;
        break;
    case vk::home:
        line = 0;
        break;
    case vk::end:
        line = count - 1;
        break;
    case vk::pageUp:
        line = caret - page;
        break;
    case vk::pageDown:
        line = caret + page;
        break;
    case vk::space:
        line = caret;
        break;
    default:
        return -1;
    }
    return std::clamp(line, 0, count - 1);
}

void selectOnly(ControlState& s, int32_t first, int32_t last) {
    std::fill(s.selected.begin(), s.selected.end(), false);
    std::fill(s.selected.begin() + first, s.selected.begin() + last + 1, true);
}

// Moves the caret to `line` and selects as the key asks: a single-selection list selects
// the caret's line; an extended one selects it alone, extends from the anchor with Shift, or
// with Ctrl moves the caret alone (Ctrl+Space toggles its line). Tells the dialog when the
// selection changed.
void moveCaret(HWND control, ControlState& s, int32_t line, WORD key, BYTE modifiers) {
    const std::vector<bool> before = s.selected;
    const auto count = static_cast<int32_t>(s.items.size());
    const int32_t caret = s.current >= 0 && s.current < count ? s.current : 0;
    const bool shift = (modifiers & FSHIFT) != 0;
    const bool ctrl = (modifiers & FCONTROL) != 0;
    if (!s.extended) {
        selectOnly(s, line, line);
    } else if (key == vk::space && ctrl && !shift) {
        s.selected[static_cast<std::size_t>(line)] = !s.selected[static_cast<std::size_t>(line)];
        s.anchor = line;
    } else if (shift) {
        if (s.anchor < 0 || s.anchor >= count) {
            s.anchor = caret;
        }
        selectOnly(s, std::min(s.anchor, line), std::max(s.anchor, line));
    } else if (!ctrl) {
        selectOnly(s, line, line);
        s.anchor = line;
    }
    // Ctrl with an arrow or a page key moves the caret alone.
    s.current = line;
    notifyControlChanged(control);
    const Window* w = findWindow(control);
    if (w && s.selected != before && (w->style & LBS_NOTIFY)) {
        PostMessage(w->parent, WM_COMMAND, static_cast<WPARAM>(w->id),
                    MAKELPARAM(w->handle, LBN_SELCHANGE));
    }
}

bool movesFromTheTop(WORD key) {
    return key == vk::up || key == vk::down || key == vk::left || key == vk::right ||
           key == vk::pageUp || key == vk::pageDown;
}

} // namespace

bool listKeyDown(HWND control, ControlState& s, WORD key, BYTE modifiers) {
    const auto count = static_cast<int32_t>(s.items.size());
    if (lineForKey(key, 0, 1, 1) < 0) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    // With no caret the caret is on the first line.
    const int32_t caret = s.current >= 0 && s.current < count ? s.current : 0;
    // A page moves by the lines shown less one, so that one line stays in sight.
    const int32_t page = std::max<int32_t>(1, linesShown(control, s) - 1);
    int32_t line = lineForKey(key, caret, count, page);
    // A single-selection list with nothing selected starts at its first line: a step down
    // selects that line rather than the one after it.
    if (!s.extended && movesFromTheTop(key) &&
        std::none_of(s.selected.begin(), s.selected.end(), [](bool b) { return b; })) {
        line = 0;
    }
    moveCaret(control, s, line, key, modifiers);
    return true;
}

bool listCharTyped(HWND control, ControlState& s, char character) {
    const auto count = static_cast<int32_t>(s.items.size());
    const char wanted = upperCp1252(character);
    if (count == 0 || static_cast<unsigned char>(wanted) <= ' ') {
        return false;
    }
    // The search starts after the caret (at the first line when there is none) and wraps.
    const int32_t start = s.current >= 0 && s.current < count ? s.current + 1 : 0;
    for (int32_t step = 0; step < count; ++step) {
        const int32_t line = (start + step) % count;
        const std::string& text = s.items[static_cast<std::size_t>(line)];
        if (!text.empty() && upperCp1252(text[0]) == wanted) {
            moveCaret(control, s, line, 0, 0);
            return true;
        }
    }
    return false;
}

} // namespace platform::ui
