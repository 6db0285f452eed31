#pragma once
// The colours of the dialogs and their controls: the Windows 3.1 colour scheme, the same on
// every desktop whatever its theme (a dark theme's light text would stand on the white ground).
// Message boxes and menus are the desktop's own and follow its theme.
#include <QPalette>

class QWidget;

namespace platform::qt {

// The fixed scheme: white ground and edits, black text, light grey button faces, navy
// selection with white text, grey disabled text; every role of every colour group is set.
QPalette dialogPalette();
// Gives a dialog's frame the fixed scheme; its controls take it from the frame.
void pinDialogColours(QWidget* frame);

} // namespace platform::qt
