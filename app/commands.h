#pragma once
// The dispatch of the main window's commands and the Exit protocol.
#include "platform/types.h"

// Carries out one WM_COMMAND id; an id the program does not know does nothing.
void dispatchCommand(HWND window, WPARAM id);
void exitCommand(HWND window);
