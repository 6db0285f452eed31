#pragma once
// The toolkit's pop-up menu behind platform/context_menu.h.
namespace platform::qt {
void installContextMenu();
} // namespace platform::qt
