#pragma once
// The window manager: classes, windows, their procedures, texts, placement and capture.
#include "platform/types.h"

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int16_t cbClsExtra;
    int16_t cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
};

BOOL RegisterClass(const WNDCLASS* windowClass);
// Reads the class record; across processes (a second copy of the program) through the first
// copy, where the record's cbClsExtra carries the window the first copy published.
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* out);
WORD SetClassWord(HWND window, int16_t index, WORD value);

HWND CreateWindow(const char* className, const char* title, DWORD style, int16_t x, int16_t y,
                  int16_t width, int16_t height, HWND parent, HMENU menu, HINSTANCE instance,
                  void* createParam);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// GetWindow: the first child window (in creation order, which for a dialog is template order),
// or the next window with the same parent; 0 when there is none.
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_CHILD = 5;
HWND GetWindow(HWND window, UINT relation);

BOOL ShowWindow(HWND window, int16_t command);
void UpdateWindow(HWND window);
BOOL OpenIcon(HWND window); // restores a minimised window
BOOL BringWindowToTop(HWND window);
// For tests (platform/ui/test_hooks.cpp): whether the window is minimised.
BOOL IsIconic(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsWindowEnabled(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);

void SetWindowText(HWND window, const char* text);
int16_t GetWindowText(HWND window, char* buffer, int16_t size);
void GetWindowRect(HWND window, RECT* rect); // outer rectangle, screen coordinates
// For tests (platform/ui/test_hooks.cpp): the client area, from 0, 0.
void GetClientRect(HWND window, RECT* rect);
BOOL SetWindowPos(HWND window, HWND insertAfter, int16_t x, int16_t y, int16_t width,
                  int16_t height, UINT flags);
// For tests (platform/ui/test_hooks.cpp): marks a part to paint again.
void InvalidateRect(HWND window, const RECT* rect, BOOL erase);
int16_t GetSystemMetrics(int16_t index);

HWND SetCapture(HWND window);
void ReleaseCapture();
// For tests (platform/ui/test_hooks.cpp): the window that holds the pointer.
HWND GetCapture();
HWND SetFocus(HWND window);
HWND GetFocus();

namespace platform {
// For tests: whether the window stays above the windows of other programs (HWND_TOPMOST).
bool isTopmost(HWND window);
// The screen size GetSystemMetrics reports; tests set it.
void setScreenSize(int16_t width, int16_t height);
} // namespace platform
