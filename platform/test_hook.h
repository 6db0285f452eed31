#pragma once
// A seam for tests: called whenever a modal dialog or a message box has opened, so that GUI
// tests can drive the real widgets (type, click, answer) and read what is shown.
#include "platform/types.h"
#include <functional>
#include <string>

namespace platform {
struct OpenedWindow {
    HWND window;      // the dialog; 0 for a message box
    const char* name; // the dialog template's name, or nullptr for a message box
};
using OpenedHook = std::function<void(const OpenedWindow&)>;
void setOpenedHook(OpenedHook hook);

// The message box that is open on the screen (the innermost one), under the GUI backend; for
// the opened hook of a message box. The texts are 1252 bytes as given.
bool messageBoxOpen();
std::string openMessageBoxText();
std::string openMessageBoxCaption();
UINT openMessageBoxFlags();
// Presses a button of the open box (IDOK, IDCANCEL, IDYES, IDNO); false when it has none such.
bool answerMessageBox(int16_t button);
// Saves the open box as PNG.
bool saveMessageBoxImage(const char* pngPath);

// Called each time the toolkit has put a part of a window's client image on the screen; the
// start-up benchmark learns from it when the main window was first seen painted.
using PresentedHook = std::function<void(HWND window)>;
void setPresentedHook(PresentedHook hook);
} // namespace platform
