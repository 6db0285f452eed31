#pragma once
// The dialog "STRENGTH" of the panel's "Password strength...": the strength lines of the
// current profile with a meter of the verdict, and for a poor or weak profile "Make it strong".
#include "platform/types.h"

BOOL PROCSTRENGTH(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// "Make it strong": the current profile made strong, the system's generator chosen as the
// panel's check item chooses it, the document marked unsaved and a new batch drawn.
void makeCurrentProfileStrong(HWND window);
