#pragma once
// The style the program's widgets are drawn with: the toolkit's own.
namespace platform::qt {
// Makes the application's style the toolkit's own style behind a proxy that gives the menu
// bar's extension button its picture only when the button is first shown (a QApplication must
// exist; before the first widget is made).
void installToolkitStyle();
} // namespace platform::qt
