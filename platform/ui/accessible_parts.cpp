// The accessible parts of windows and the notices to the accessibility bridge.
#include "platform/ui/accessible_parts.h"
#include "platform/ui/input.h"
#include <algorithm>

namespace platform::ui {
namespace {
std::map<HWND, std::vector<AccessiblePart>>& parts() {
    static std::map<HWND, std::vector<AccessiblePart>> p;
    return p;
}

AccessibleView*& view() {
    static AccessibleView* v = nullptr;
    return v;
}

AccessiblePart* findPart(HWND window, int16_t id) {
    auto it = parts().find(window);
    if (it == parts().end()) {
        return nullptr;
    }
    auto p = std::find_if(it->second.begin(), it->second.end(),
                          [id](const AccessiblePart& part) { return part.id == id; });
    return p == it->second.end() ? nullptr : &*p;
}
} // namespace

const std::vector<AccessiblePart>* accessibleParts(HWND window) {
    auto it = parts().find(window);
    return it == parts().end() ? nullptr : &it->second;
}

const AccessiblePart* accessiblePart(HWND window, int16_t id) {
    return findPart(window, id);
}

void setAccessibleView(AccessibleView* v) {
    view() = v;
}

void pressAccessiblePart(HWND window, int16_t id) {
    const AccessiblePart* p = findPart(window, id);
    if (p && p->role == AccessibleRole::PushButton) {
        menuCommand(window, p->command); // dropped while the window takes no input
    }
}

} // namespace platform::ui

namespace platform {

void addAccessiblePart(HWND window, int16_t id, AccessibleRole role, const RECT& area,
                       const char* name, UINT command) {
    ui::AccessiblePart part;
    part.id = id;
    part.role = role;
    part.area = area;
    part.name = name ? name : "";
    part.command = command;
    if (ui::AccessiblePart* old = ui::findPart(window, id)) {
        *old = std::move(part);
    } else {
        ui::parts()[window].push_back(std::move(part));
    }
    if (ui::view()) {
        ui::view()->partsChanged(window);
    }
}

void setAccessibleItems(HWND window, int16_t id, const std::vector<std::string_view>& items) {
    ui::AccessiblePart* p = ui::findPart(window, id);
    if (!p) {
        return;
    }
    const bool sameCount = p->items.size() == items.size();
    // The items replaced are wiped as they go.
    std::vector<SecretText> before = std::move(p->items);
    p->items.clear();
    p->items.reserve(items.size());
    for (const std::string_view item : items) {
        p->items.emplace_back(item);
    }
    if (ui::view() && !sameCount) {
        ui::view()->partsChanged(window);
    } else if (ui::view()) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (before[i] != items[i]) {
                ui::view()->itemChanged(window, id, static_cast<int16_t>(i));
            }
        }
    }
}

void setAccessibleItem(HWND window, int16_t id, int16_t index, std::string_view text) {
    ui::AccessiblePart* p = ui::findPart(window, id);
    if (!p || index < 0 || static_cast<std::size_t>(index) >= p->items.size() ||
        p->items[static_cast<std::size_t>(index)] == text) {
        return;
    }
    p->items[static_cast<std::size_t>(index)] = SecretText(text);
    if (ui::view()) {
        ui::view()->itemChanged(window, id, index);
    }
}

void setAccessibleItemArea(HWND window, int16_t id, const RECT& firstItem) {
    if (ui::AccessiblePart* p = ui::findPart(window, id)) {
        p->firstItem = firstItem;
    }
}

void setAccessibleSelection(HWND window, int16_t id, int16_t index) {
    ui::AccessiblePart* p = ui::findPart(window, id);
    if (!p || p->selected == index) {
        return;
    }
    p->selected = index;
    if (ui::view()) {
        ui::view()->selectionChanged(window, id);
    }
}

void removeAccessibleParts(HWND window) {
    if (ui::parts().erase(window) != 0 && ui::view()) {
        ui::view()->partsChanged(window);
    }
}

} // namespace platform
