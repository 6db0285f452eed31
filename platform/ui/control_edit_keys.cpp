// The caret keys of a single-line edit, as the Windows 3.1 edit control has them.
#include "platform/ui/control_state.h"

#include <algorithm>

namespace platform::ui {

std::optional<EditCaret> editCaretKey(EditCaret now, int32_t length, WORD key, BYTE modifiers) {
    if (modifiers & (FCONTROL | FALT)) {
        return std::nullopt;
    }
    int32_t step = 0;
    switch (key) {
    // A single line has no line above or below: Up and Down step as Left and Right.
    case vk::left:
    case vk::up:
        step = -1;
        break;
    case vk::right:
    case vk::down:
        step = 1;
        break;
    default:
        return std::nullopt;
    }
    // The step starts from the caret's end of a selection, not from the end the key points to.
    const int32_t caret = std::clamp(now.caret + step, 0, std::max(length, 0));
    return EditCaret{(modifiers & FSHIFT) ? now.anchor : caret, caret};
}

} // namespace platform::ui
