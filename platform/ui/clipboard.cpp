// The clipboard calls, over the installed clipboard backend.
#include "platform/clipboard.h"
#include "platform/secret_wipe.h"
#include "platform/ui/clipboard_backend.h"

namespace platform::ui {
namespace {
// Without a display: the copy lives in the process and is cleared only when asked.
class ProcessClipboard : public ClipboardBackend {
  public:
    void copy(const std::string& cp1252, uint32_t) override {
        wipeSecret(text_);
        text_ = cp1252;
        held_ = true;
    }
    void clearIfHeld() override {
        if (held_) {
            wipeSecret(text_);
        }
        held_ = false;
    }
    std::string text() override { return text_; }
    bool holdsCopy() override { return held_; }

  private:
    std::string text_;
    bool held_ = false;
};

ProcessClipboard& processClipboard() {
    static ProcessClipboard clipboard;
    return clipboard;
}

ClipboardBackend*& installed() {
    static ClipboardBackend* backend = nullptr;
    return backend;
}

} // namespace

ClipboardBackend& current() {
    return installed() ? *installed() : processClipboard();
}

uint32_t& clearSeconds() {
    static uint32_t seconds = 0;
    return seconds;
}

void setClipboardBackend(ClipboardBackend* backend) {
    installed() = backend;
}
} // namespace platform::ui

namespace platform {

void copySecretText(const std::string& text, uint32_t clearAfterSeconds) {
    ui::clearSeconds() = clearAfterSeconds;
    ui::current().copy(text, clearAfterSeconds);
}

void clearCopiedSecret() {
    ui::current().clearIfHeld();
}

} // namespace platform
