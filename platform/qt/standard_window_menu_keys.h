#pragma once
// The menu bar of a top-level window under the keyboard, as on Windows: F10 selects it as Alt
// does; once selected, the letter of an item on the bar itself (not a pop-up) chooses that
// item. Its look stays the same while the window is disabled under a modal dialog.
class QMenuBar;
class QWidget;

namespace platform::qt {

// A menu bar that shows its selected item while it holds the keyboard.
QMenuBar* makeMenuBar(QWidget* parent);
// F10 on `client` (the window's client area) selects `bar`; letters on the selected bar choose
// its commands.
void installMenuKeys(QWidget* client, QMenuBar* bar);
// The bar is drawn alike whether or not its window is enabled.
void keepMenuBarLook(QMenuBar* bar);

} // namespace platform::qt
