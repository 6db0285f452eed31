// The keys of a list box: the caret moves and the selection follows it, as Windows does it
// for single and extended selection.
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
    case vk::up:
        line = caret - 1;
        break;
    case vk::down:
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
    const int32_t line = lineForKey(key, caret, count, page);
    const std::vector<bool> before = s.selected;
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
    return true;
}

} // namespace platform::ui
