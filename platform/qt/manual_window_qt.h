#pragma once
// Makes the manual window the program's own viewer of Write documents.
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

namespace platform::qt {
void installManualWindow();
// The manual window while it exists, and its text view.
QPointer<QWidget>& openFrame();
QTextEdit* openView();
} // namespace platform::qt
