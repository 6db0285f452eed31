#pragma once
// The dialog procedure of "VALGFRITT": under reseed policy 3 the user's push on its one button
// is the moment that seeds the next password.
#include "platform/types.h"

BOOL PROCVALGFRITT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
