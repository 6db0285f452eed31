#pragma once
// The clipboard behind platform/clipboard.h: held in the process until a toolkit installs its
// own (the Qt backend does at start-up).
#include "platform/secret_memory.h"

#include <cstdint>
#include <string_view>

namespace platform::ui {

class ClipboardBackend {
  public:
    virtual ~ClipboardBackend() = default;
    // Puts the copy on the clipboard and starts its clearing (0 seconds: none).
    virtual void copy(std::string_view cp1252, uint32_t clearAfterSeconds) = 0;
    // Empties the clipboard if it still holds the last copy.
    virtual void clearIfHeld() = 0;
    virtual SecretText text() = 0;
    virtual bool holdsCopy() = 0;
    // Whether a clipboard manager may keep what is copied (see platform/clipboard.h).
    virtual bool managerMayKeepCopies() { return false; }
};

// Installs a clipboard (nullptr: back to the one held in the process). The caller keeps it.
void setClipboardBackend(ClipboardBackend* backend);
// The installed backend, or the process's own clipboard without a display.
ClipboardBackend& current();
// The clearing time of the last copy.
uint32_t& clearSeconds();

} // namespace platform::ui
