#pragma once
// Picture push buttons drawn into the main window's client area. The records live in movable
// memory blocks reached through handles and chained by handles from a small list head.
#include "platform/types.h"
#include <array>

// The list head: three words nobody reads, then the first button's handle.
struct ImageButtonList {
    uint16_t reserved[3];
    HGLOBAL first;
};

struct ImageButton {
    uint16_t kind; // 1 for every button
    uint16_t commandId;
    HBITMAP upBitmap;
    HBITMAP downBitmap;
    int16_t left;
    int16_t top;
    int16_t width;
    int16_t height;
    HGLOBAL next;
    std::array<char, 32> text;
    uint16_t spare;
};
static_assert(sizeof(ImageButtonList) == 8);
static_assert(sizeof(ImageButton) == 52);

extern HGLOBAL imageButtons;
extern HGLOBAL pressedButton;
extern uint16_t pointerOutside;

void createImageButtons();
BOOL initImageButton(HGLOBAL button, uint16_t kind, uint16_t commandId, HBITMAP upBitmap,
                     HBITMAP downBitmap, int16_t left, int16_t top, int16_t width, int16_t height,
                     HGLOBAL next);
BOOL addImageButton(HGLOBAL list, HGLOBAL button);
HGLOBAL findImageButton(HGLOBAL list, uint16_t commandId);
HGLOBAL pressImageButton(HGLOBAL list, int16_t x, int16_t y);
void trackPressedButton(int16_t x, int16_t y);
uint16_t releaseImageButton(HGLOBAL button, int16_t x, int16_t y);
void drawImageButton(HWND window, HBITMAP bitmap, int16_t left, int16_t top, int16_t width,
                     int16_t height);
void freeImageButtons(HGLOBAL list);

// Whether (x, y) lies strictly inside the button's rectangle; the sums are 16-bit.
bool insideImageButton(const ImageButton& button, int16_t x, int16_t y);

// The main window's mouse messages; each returns 0.
LRESULT imageButtonPress(HWND window, LPARAM lParam);
LRESULT imageButtonMove(LPARAM lParam);
LRESULT imageButtonRelease(HWND window, LPARAM lParam);
