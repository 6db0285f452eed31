#pragma once
// The message queue and loop. PostMessage really queues: a posted message is handled after the
// current one returns. GetMessage lets the GUI backend wait for and deliver events while the
// queue is empty. Without a display (the headless backend) nothing can arrive, so an empty
// queue makes GetMessage return 0 as if WM_QUIT had come, rather than wait for ever.
#include "platform/types.h"

BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last); // 0 at WM_QUIT
BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int16_t exitCode);

HMENU LoadMenu(HINSTANCE instance, const char* name);
HACCEL LoadAccelerators(HINSTANCE instance, const char* name);
// Turns a key message that matches the table into WM_COMMAND for the window; 1 when it did.
int16_t TranslateAccelerator(HWND window, HACCEL table, MSG* msg);

constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;

namespace platform {
// Handles every queued message and every pending toolkit event, then returns (tests). Keys go
// through the accelerator table and window last given to TranslateAccelerator first, as in
// the program's own loop.
void processPendingMessages();
} // namespace platform
