#pragma once
// The keyboard state of the key message being handled, and the keys the main window reads
// besides its accelerators.
#include "platform/types.h"

constexpr int16_t VK_SHIFT = 0x10;
constexpr int16_t VK_CONTROL = 0x11;
constexpr int16_t VK_UP = 0x26;
constexpr int16_t VK_DOWN = 0x28;
constexpr int16_t VK_INSERT = 0x2D;
constexpr int16_t VK_APPS = 0x5D; // the Menu key
constexpr int16_t VK_F10 = 0x79;

// Negative (the high bit set) while Shift (VK_SHIFT) or Ctrl (VK_CONTROL) was held when the
// last key was typed; 0 otherwise and for every other key.
int16_t GetKeyState(int16_t virtualKey);
