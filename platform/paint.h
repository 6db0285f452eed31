#pragma once
// GDI over images: every window has a client-area image that the backend presents. Only a
// real invalidation sends WM_PAINT; drawing through GetDC between paints stays on screen.
#include "platform/types.h"

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

HDC GetDC(HWND window);
int16_t ReleaseDC(HWND window, HDC dc);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int16_t index);
BOOL BitBlt(HDC dest, int16_t x, int16_t y, int16_t width, int16_t height, HDC source,
            int16_t sourceX, int16_t sourceY, DWORD rop);
HBITMAP LoadBitmap(HINSTANCE instance, const char* name);
HICON LoadIcon(HINSTANCE instance, const char* name);
HCURSOR LoadCursor(HINSTANCE instance, uint16_t id);
HFONT CreateFont(int16_t height, int16_t width, int16_t escapement, int16_t orientation,
                 int16_t weight, BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                 BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                 const char* face);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
// Draws 1252 text with the selected font at (x, y), the top of the cells, filling the cells
// with the background colour.
BOOL TextOut(HDC dc, int16_t x, int16_t y, const char* text, int16_t count);
// For tests (platform/ui/test_hooks.cpp): a pixel of what a context draws into.
COLORREF GetPixel(HDC dc, int16_t x, int16_t y);

namespace platform {
// The face that stands for "Fixedsys": a monospaced font from a Debian package.
const char* passwordFontFamily();
// The window's client-area image as 0x00BBGGRR pixels, for tests (false when no such window).
bool clientPixel(HWND window, int16_t x, int16_t y, COLORREF* out);
// For tests: saves the client area (or the whole window with its frame where the backend can)
// as PNG.
bool saveWindowImage(HWND window, const char* pngPath);
} // namespace platform
