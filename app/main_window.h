#pragma once
// The main window: its class, the shell state set up before it is made, and its procedure.
#include "platform/types.h"

BOOL registerMainClass(HINSTANCE instance);
BOOL initInstance(HINSTANCE instance, int16_t showCommand);
LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Takes the current drive and directory as programDirectory and derives iniPath from it.
void takeProgramDirectory();
