// The resource registry: tables and files registered by name, found without regard to case.
#include "platform/resource.h"
#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace {
std::string key(std::string_view name) {
    std::string k(name);
    std::transform(k.begin(), k.end(), k.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return k;
}

struct Registry {
    std::map<std::string, std::span<const MenuItemTemplate>> menus;
    std::map<std::string, std::span<const AcceleratorTemplate>> accelerators;
    std::map<std::string, DialogTemplate> dialogs;
    std::map<std::string, std::span<const unsigned char>> bitmaps;
    std::map<std::string, std::span<const unsigned char>> icons;
};

Registry& registry() {
    static Registry r;
    return r;
}

template <typename Map>
auto findIn(const Map& map, std::string_view name) -> typename Map::mapped_type {
    auto it = map.find(key(name));
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}
} // namespace

namespace platform {
void registerMenu(std::string_view name, std::span<const MenuItemTemplate> items) {
    registry().menus[key(name)] = items;
}
void registerAccelerators(std::string_view name, std::span<const AcceleratorTemplate> entries) {
    registry().accelerators[key(name)] = entries;
}
void registerDialog(std::string_view name, const DialogTemplate& dialog) {
    registry().dialogs[key(name)] = dialog;
}
void registerBitmap(std::string_view name, std::span<const unsigned char> bmpFile) {
    registry().bitmaps[key(name)] = bmpFile;
}
void registerIcon(std::string_view name, std::span<const unsigned char> icoFile) {
    registry().icons[key(name)] = icoFile;
}

const DialogTemplate* findDialog(std::string_view name) {
    auto& d = registry().dialogs;
    auto it = d.find(key(name));
    return it == d.end() ? nullptr : &it->second;
}
std::span<const MenuItemTemplate> findMenu(std::string_view name) {
    return findIn(registry().menus, name);
}
std::span<const AcceleratorTemplate> findAccelerators(std::string_view name) {
    return findIn(registry().accelerators, name);
}
std::span<const unsigned char> findBitmap(std::string_view name) {
    return findIn(registry().bitmaps, name);
}
std::span<const unsigned char> findIcon(std::string_view name) {
    return findIn(registry().icons, name);
}
} // namespace platform
