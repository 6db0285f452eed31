#pragma once
// The meter control, class "METER" of the dialog templates: a bar inside a black frame,
// filled from the left in proportion to its position within its range, in the colour the
// program gives it. Its window text is the value as words, which screen readers are given.
#include "platform/types.h"

inline constexpr const char* meterClassName = "METER";

// wParam: the position that fills the whole bar (at least 1; 100 at first).
constexpr UINT MTM_SETRANGE = WM_USER + 40;
// wParam: the position, 0 to the range; a higher one fills the whole bar.
constexpr UINT MTM_SETPOS = WM_USER + 41;
// lParam: the bar's colour as a COLORREF (black at first).
constexpr UINT MTM_SETCOLOUR = WM_USER + 42;
// Answer the position, the range and the colour.
constexpr UINT MTM_GETPOS = WM_USER + 43;
constexpr UINT MTM_GETRANGE = WM_USER + 44;
constexpr UINT MTM_GETCOLOUR = WM_USER + 45;
