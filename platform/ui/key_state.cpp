// GetKeyState over the modifiers recorded with the last key input.
#include "platform/keyboard.h"
#include "platform/ui/input.h"

int16_t GetKeyState(int16_t virtualKey) {
    const BYTE held = platform::ui::keyModifiers();
    BYTE flag = 0;
    if (virtualKey == VK_SHIFT) {
        flag = FSHIFT;
    } else if (virtualKey == VK_CONTROL) {
        flag = FCONTROL;
    }
    return (held & flag) != 0 ? static_cast<int16_t>(0x8000) : 0;
}
