#pragma once
// Loaded menus and accelerator tables, for the backends (a menu bar is built from the items).
#include "platform/resource.h"
#include <span>

namespace platform::ui {
// The items of a menu handle from LoadMenu (empty when the handle names none).
std::span<const MenuItemTemplate> menuItems(HMENU menu);
// The entries of an accelerator table handle (empty when the handle names none).
std::span<const AcceleratorTemplate> acceleratorEntries(HACCEL table);
} // namespace platform::ui
