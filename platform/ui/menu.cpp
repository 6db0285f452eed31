// Menus and accelerator tables loaded from the resource registry, and accelerator translation.
#include "platform/message.h"
#include "platform/resource.h"
#include "platform/ui/input.h"
#include "platform/ui/menu_table.h"
#include "platform/ui/message_queue.h"
#include "platform/window.h"
#include <vector>

namespace {
// Handle n names entry n - 1. A resource loaded again gets the handle it got the first time:
// menus and tables are never changed nor destroyed, so the table holds one entry for each
// resource and stays as small as the resources are few, however often windows are made.
std::vector<std::span<const MenuItemTemplate>>& menus() {
    static std::vector<std::span<const MenuItemTemplate>> m;
    return m;
}
std::vector<std::span<const AcceleratorTemplate>>& tables() {
    static std::vector<std::span<const AcceleratorTemplate>> t;
    return t;
}

template <typename Item>
uint16_t handleOf(std::vector<std::span<const Item>>& loaded, std::span<const Item> resource) {
    if (resource.empty())
        return 0;
    for (std::size_t i = 0; i < loaded.size(); ++i)
        if (loaded[i].data() == resource.data())
            return static_cast<uint16_t>(i + 1);
    loaded.push_back(resource);
    return static_cast<uint16_t>(loaded.size());
}
} // namespace

HMENU LoadMenu(HINSTANCE, const char* name) {
    if (!name)
        return 0;
    return handleOf(menus(), platform::findMenu(name));
}

HACCEL LoadAccelerators(HINSTANCE, const char* name) {
    if (!name)
        return 0;
    return handleOf(tables(), platform::findAccelerators(name));
}

int16_t TranslateAccelerator(HWND window, HACCEL table, MSG* msg) {
    platform::ui::rememberAccelerators(window, table);
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return 0;
    if (!IsWindow(window))
        return 0;
    // A key that meets its window disabled is dropped at dispatch; it is no command either.
    if (!platform::ui::acceptsInput(msg->hwnd) || !platform::ui::acceptsInput(window))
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
