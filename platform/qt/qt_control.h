#pragma once
// The dialog controls under the Qt backend: one widget per control window, made by the
// factories this file registers for "BUTTON", "EDIT", "STATIC" and "LISTBOX". The widgets show
// the layer's control state and report the user's actions back to the layer.
#include "platform/types.h"
#include <QFont>
#include <QString>
#include <string_view>

class QWidget;

namespace platform::qt {

// Registers the control widgets and the view that keeps them in step with the layer. Called
// once when the Qt backend is installed; calling it again does nothing.
void installDialogControls();

// The widget of a control window, nullptr when there is none (tests drive it).
QWidget* controlWidget(HWND control);
// The font of every dialog and control.
QFont dialogFont();
// A control's template text as the widget shows it: carriage returns (alone or before a line
// feed) become line breaks; with `mnemonics`, "&&" is one ampersand and a single "&" goes.
QString controlText(std::string_view cp1252, bool mnemonics);

} // namespace platform::qt
