#pragma once
// The mark of a password line: one line of the panel drawn highlighted, the one that Copy
// password copies. It belongs to the main window and is drawn over the panel only while a line
// is marked; a new batch removes it. The panel and the picture buttons are also described here
// for screen readers.
#include "platform/types.h"
#include <string_view>

// The marked slot, -1 when no line is marked.
extern int16_t markedLine;

// The password of a slot, where the batch holds it (empty for an empty slot); valid until the
// next batch.
std::string_view passwordLineText(int16_t slot);
// The slot whose line holds the client point, -1 outside the lines or on an empty one.
int16_t passwordLineAt(int16_t x, int16_t y);
// Marks a line (-1: none) and shows it.
void markPasswordLine(HWND window, int16_t line);
// Draws the marked line highlighted into the device context (WM_PAINT, after the passwords).
void drawPasswordMark(HDC dc);
// Moves the mark one line up (-1) or down (+1); with nothing marked the top line is marked.
void moveMark(HWND window, int16_t step);
// The client point below the marked line's start, or the panel's first line without a mark
// (where the keyboard opens the context menu).
POINT markMenuPoint();

// At WM_CREATE, before the first batch: the panel as a list of eight lines and the three
// picture buttons for screen readers, and the listener that drops the mark for a new batch.
void describePanel(HWND window);
// At WM_DESTROY.
void forgetPanel(HWND window);
