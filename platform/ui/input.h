#pragma once
// What a backend calls when the user acts: every call queues messages (never handles them at
// once), so that TranslateAccelerator sees the keys and a command posted during a mouse message
// runs after it. Input for a disabled window, or a window inside a disabled top-level window,
// is dropped.
#include "platform/types.h"

namespace platform::ui {

enum class MouseAction : uint8_t { Press, DoubleClick, Move, Release };
// A left-button action at client coordinates (x, y) of `window` (negative outside). While a
// window has the capture, every action goes to it, in its own client coordinates. A double
// click becomes WM_LBUTTONDBLCLK only when the class has CS_DBLCLKS, else WM_LBUTTONDOWN.
void mouseInput(HWND window, MouseAction action, int x, int y, WORD keyState = 0);
// Key down with a virtual key code; `modifiers` holds FSHIFT, FCONTROL and FALT as they were
// held, for TranslateAccelerator; `keyData` is the lParam (repeat count 1 by default).
void keyInput(HWND window, WORD virtualKey, BYTE modifiers = 0, LPARAM keyData = 1);
// A character typed (WM_CHAR), 1252 byte.
void charInput(HWND window, BYTE character);
// The close button of the caption: WM_SYSCOMMAND with SC_CLOSE.
void closeButton(HWND window);
// A menu item chosen: WM_COMMAND with the item id.
void menuCommand(HWND window, UINT id);
// The user minimised or restored the window from the toolkit's side.
void minimised(HWND window, bool iconic);

// Whether input may reach the window: it and every window up to its top-level window are
// enabled (a modal dialog disables its owner).
bool acceptsInput(HWND window);
// Whether a message is input or a command (mouse, keys, characters, WM_COMMAND, WM_SYSCOMMAND),
// which a disabled window does not get.
bool isInputMessage(UINT message);

// The Shift, Ctrl and Alt flags (FSHIFT, FCONTROL, FALT) of the last key input.
BYTE keyModifiers();

// The message time stamp (GetTickCount) of a posted message.
DWORD messageTime();

} // namespace platform::ui
