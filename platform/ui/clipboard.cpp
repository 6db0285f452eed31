// The clipboard calls, over the installed clipboard backend.
#include "platform/clipboard.h"
#include "platform/ui/clipboard_backend.h"

namespace platform::ui {
namespace {
// Without a display: the copy lives in the process and is cleared only when asked.
class ProcessClipboard : public ClipboardBackend {
  public:
    void copy(std::string_view cp1252, uint32_t) override {
        text_ = SecretText(cp1252);
        held_ = true;
    }
    void clearIfHeld() override {
        if (held_) {
            text_.clear();
        }
        held_ = false;
    }
    SecretText text() override { return text_; }
    bool holdsCopy() override { return held_; }

  private:
    SecretText text_;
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

void copySecretText(std::string_view text, uint32_t clearAfterSeconds) {
    ui::clearSeconds() = clearAfterSeconds;
    ui::current().copy(text, clearAfterSeconds);
}

void clearCopiedSecret() {
    ui::current().clearIfHeld();
}

bool clipboardManagerMayKeepCopies() {
    return ui::current().managerMayKeepCopies();
}

} // namespace platform
