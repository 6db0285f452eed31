#pragma once
// What generateBatch shows while it draws under reseed policy 3: the panel cleared, each line
// painted once its password is finished, and the "VALGFRITT" dialog before each password, whose
// push seeds the next one. Declared here, below the batch, and defined above it with the rest of
// the panel (generator/panel). Each painting takes the device context to draw into, or 0, in
// which case it fetches the window's own and releases it again.
#include "platform/types.h"

// Restores the panel from mainBitmap, erasing the passwords shown.
void clearPasswordArea(HWND window, HDC dc);
// Draws one slot's text on its line, without erasing first.
void paintPasswordLine(HWND window, HDC dc, int16_t slot);
// The dialog procedure of "VALGFRITT": the user's push on its one button is the moment that
// seeds the next password.
BOOL PROCVALGFRITT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
