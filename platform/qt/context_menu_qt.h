#pragma once
// The toolkit's pop-up menu behind platform/context_menu.h.
#include <QMenu>
#include <QPointer>
#include <functional>

namespace platform::qt {
void installContextMenu();
// The menu open now (null when none), and the hook called once it shows (tests set it).
QPointer<QMenu>& openMenu();
std::function<void()>& shownHook();
} // namespace platform::qt
