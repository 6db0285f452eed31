#pragma once
// The notes behind platform/tooltip.h: kept in the process (nothing on a screen) until a
// toolkit installs its own (the Qt backend does at start-up).
#include "platform/types.h"
#include <cstdint>
#include <string>

namespace platform::ui {

class TooltipBackend {
  public:
    virtual ~TooltipBackend() = default;
    virtual void showNote(HWND window, int16_t x, int16_t y, const std::string& cp1252,
                          uint32_t milliseconds) = 0;
    virtual bool noteShowing() = 0;
};

// Installs the notes' backend (nullptr: none on a screen). The caller keeps it.
void setTooltipBackend(TooltipBackend* backend);
// The installed backend (none without a display), and the text of the last note shown.
TooltipBackend*& installedTooltips();
std::string& lastNoteText();

} // namespace platform::ui
