#pragma once
// Screen readers through the toolkit's accessibility (AT-SPI on Linux): the parts a window
// declares in its client area (platform/accessible.h), and the names of dialog controls.
#include "platform/types.h"

class QAccessibleInterface;
class QObject;
class QWidget;

namespace platform::qt {
// Installs the interfaces for client areas and group boxes (a QApplication must exist).
void installAccessibility();
// Names each edit, list box and meter of a dialog by its label (the text to its left on its row,
// else the text above it) and each group box by its title.
void nameDialogControls(HWND dialog);
// The interface of a radio button, a group box or a meter of a dialog, nullptr for any other
// object.
QAccessibleInterface* dialogControlInterface(QObject* object);
// Tells screen readers that a meter's value or value text changed.
void meterChanged(QWidget* meter);
} // namespace platform::qt
