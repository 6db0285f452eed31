#pragma once
// Screen readers through the toolkit's accessibility (AT-SPI on Linux): the parts a window
// declares in its client area (platform/accessible.h), and the names of dialog controls.
#include "platform/types.h"

class QAccessibleInterface;
class QObject;

namespace platform::qt {
// Installs the interfaces for client areas and group boxes (a QApplication must exist).
void installAccessibility();
// Names each edit and list box of a dialog by its label (the text to its left on its row, else
// the text above it) and each group box by its title.
void nameDialogControls(HWND dialog);
// The interface of a radio button or a group box of a dialog, nullptr for any other object.
QAccessibleInterface* dialogControlInterface(QObject* object);
} // namespace platform::qt
