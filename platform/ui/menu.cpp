// Menus and accelerator tables loaded from the resource registry, and accelerator translation.
#include "platform/message.h"
#include "platform/resource.h"
#include "platform/ui/input.h"
#include "platform/ui/menu_table.h"
#include "platform/ui/message_queue.h"
#include "platform/window.h"
#include <vector>

namespace {
// Handle n names entry n - 1; loaded resources stay for the whole run (they are few).
std::vector<std::span<const MenuItemTemplate>>& menus() {
    static std::vector<std::span<const MenuItemTemplate>> m;
    return m;
}
std::vector<std::span<const AcceleratorTemplate>>& tables() {
    static std::vector<std::span<const AcceleratorTemplate>> t;
    return t;
}
} // namespace

HMENU LoadMenu(HINSTANCE, const char* name) {
    if (!name)
        return 0;
    const auto items = platform::findMenu(name);
    if (items.empty() || menus().size() >= 0xFFFF)
        return 0;
    menus().push_back(items);
    return static_cast<HMENU>(menus().size());
}

HACCEL LoadAccelerators(HINSTANCE, const char* name) {
    if (!name)
        return 0;
    const auto entries = platform::findAccelerators(name);
    if (entries.empty() || tables().size() >= 0xFFFF)
        return 0;
    tables().push_back(entries);
    return static_cast<HACCEL>(tables().size());
}

int16_t TranslateAccelerator(HWND window, HACCEL table, MSG* msg) {
    platform::ui::rememberAccelerators(window, table);
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return 0;
    if (!IsWindow(window))
        return 0;
    const BYTE held = platform::ui::keyModifiers() & (FSHIFT | FCONTROL | FALT);
    for (const AcceleratorTemplate& e : platform::ui::acceleratorEntries(table)) {
        if (!(e.flags & FVIRTKEY) || e.key != msg->wParam)
            continue;
        if ((e.flags & (FSHIFT | FCONTROL | FALT)) != held)
            continue;
        SendMessage(window, WM_COMMAND, static_cast<WPARAM>(e.command), MAKELPARAM(0, 1));
        return 1;
    }
    return 0;
}

namespace platform::ui {
std::span<const MenuItemTemplate> menuItems(HMENU menu) {
    if (menu == 0 || menu > menus().size())
        return {};
    return menus()[menu - 1u];
}
std::span<const AcceleratorTemplate> acceleratorEntries(HACCEL table) {
    if (table == 0 || table > tables().size())
        return {};
    return tables()[table - 1u];
}
} // namespace platform::ui
