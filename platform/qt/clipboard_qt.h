#pragma once
// The toolkit's clipboard behind platform/clipboard.h.
namespace platform::qt {
// Installs it (a QApplication must exist).
void installClipboard();
// For tests: a copy's seconds are counted as `milliseconds` each instead of 1000 (1000 puts
// them back); for the copies made afterwards.
void setClipboardSecondForTests(int milliseconds);
// The milliseconds a copy's second is counted as (1000 but in tests).
extern int clipboardSecond;
} // namespace platform::qt
