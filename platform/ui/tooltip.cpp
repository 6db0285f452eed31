// The tooltips of client areas, kept for each window, and the notes over the installed backend.
#include "platform/tooltip.h"
#include "platform/ui/tooltip_backend.h"

#include <algorithm>
#include <map>
#include <vector>

namespace platform::ui {
namespace {
struct AreaTooltip {
    RECT area;
    std::string text;
};

std::map<HWND, std::vector<AreaTooltip>>& areas() {
    static std::map<HWND, std::vector<AreaTooltip>> table;
    return table;
}

bool sameArea(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
} // namespace

TooltipBackend*& installedTooltips() {
    static TooltipBackend* backend = nullptr;
    return backend;
}

std::string& lastNoteText() {
    static std::string note;
    return note;
}

void setTooltipBackend(TooltipBackend* backend) {
    installedTooltips() = backend;
}
} // namespace platform::ui

namespace platform {

void setAreaTooltip(HWND window, const RECT& area, const std::string& text) {
    auto& list = ui::areas()[window];
    std::erase_if(list, [&](const ui::AreaTooltip& t) { return ui::sameArea(t.area, area); });
    list.push_back({area, text});
}

void removeAreaTooltip(HWND window, const RECT& area) {
    const auto it = ui::areas().find(window);
    if (it != ui::areas().end()) {
        std::erase_if(it->second,
                      [&](const ui::AreaTooltip& t) { return ui::sameArea(t.area, area); });
    }
}

void removeAreaTooltips(HWND window) {
    ui::areas().erase(window);
}

std::string areaTooltipAt(HWND window, int16_t x, int16_t y) {
    const auto it = ui::areas().find(window);
    if (it == ui::areas().end()) {
        return {};
    }
    for (const ui::AreaTooltip& t : it->second) {
        if (x >= t.area.left && x < t.area.right && y >= t.area.top && y < t.area.bottom) {
            return t.text;
        }
    }
    return {};
}

void showNote(HWND window, int16_t x, int16_t y, const std::string& text, uint32_t milliseconds) {
    ui::lastNoteText() = text;
    if (ui::installedTooltips()) {
        ui::installedTooltips()->showNote(window, x, y, text, milliseconds);
    }
}

} // namespace platform
