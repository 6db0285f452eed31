// The backend in use; the headless one is the default.
#include "platform/ui/backend.h"

namespace platform::ui {

namespace {
Backend& headless() {
    static Backend b; // every call of the base class does the harmless thing
    return b;
}
Backend*& current() {
    static Backend* b = nullptr;
    return b;
}
} // namespace

Backend& backend() {
    return current() ? *current() : headless();
}

void setBackend(Backend* b) {
    current() = b;
}

} // namespace platform::ui
