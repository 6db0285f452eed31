// The times that tests shorten: a clipboard copy's second and a silent peer's wait.
#include "platform/qt/clipboard_qt.h"
#include "platform/qt/one_copy.h"

namespace platform::qt {
void setClipboardSecondForTests(int milliseconds) {
    clipboardSecond = milliseconds;
}

void setIdlePeerTimeForTests(int milliseconds) {
    idlePeerMs = milliseconds;
}
} // namespace platform::qt
