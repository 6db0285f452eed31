#pragma once
// The main window's tooltips: each picture button names its action, and a copy is confirmed by
// a note at the panel for about two seconds.
#include "platform/types.h"
#include <cstdint>
#include <string>

inline constexpr uint32_t kCopiedNoteMs = 2000;

// At WM_CREATE and WM_DESTROY.
void describeTooltips(HWND window);
void forgetTooltips(HWND window);
// While the classic generator draws, the panel tells so in its tooltip; under the system's
// generator it has none. After start-up's settings and after every switch of generator.
inline constexpr const char* kClassicPanelTooltip =
    "Classic generator: one of 65,536 sequences. Right-click to change.";
void describeGenerator(HWND window);

// "Copied." and, unless the clipboard is never cleared (0), when it is.
std::string copiedNote(uint32_t clearAfterSeconds);
// Shows that note at the panel of the main window.
void tellCopied(uint32_t clearAfterSeconds);
