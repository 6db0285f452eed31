#pragma once
// The toolkit's clipboard behind platform/clipboard.h.
namespace platform::qt {
// Installs it (a QApplication must exist).
void installClipboard();
} // namespace platform::qt
