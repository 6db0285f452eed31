// The window and class tables and the geometry rules shared by the window manager.
#include "platform/ui/window_table.h"
#include "platform/ui/window_state.h"
#include <algorithm>
#include <cctype>

namespace platform::ui {

namespace {
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

WindowState& state() {
    static WindowState s;
    return s;
}

Window* findWindow(HWND handle) {
    auto* slot = state().windows.find(handle);
    return slot ? slot->get() : nullptr;
}

WindowClass* findClass(std::string_view name) {
    for (auto& c : state().classes)
        if (sameName(c->name, name))
            return c.get();
    return nullptr;
}

std::vector<HWND> allWindows() {
    std::vector<HWND> out;
    for (HWND h : state().order)
        out.push_back(h);
    return out;
}

std::vector<HWND> childrenOf(HWND parent) {
    std::vector<HWND> out;
    for (HWND h : state().order) {
        const Window* w = findWindow(h);
        if (w && w->parent == parent && (w->style & WS_CHILD))
            out.push_back(h);
    }
    return out;
}

HWND topLevelOf(HWND handle) {
    const Window* w = findWindow(handle);
    while (w && (w->style & WS_CHILD) && findWindow(w->parent))
        w = findWindow(w->parent);
    return w ? w->handle : 0;
}

Insets frameInsets(DWORD style, bool hasParent, bool hasMenu) {
    if ((style & WS_CHILD) && hasParent)
        return {0, 0, 0, 0};
    if ((style & WS_CAPTION) != WS_CAPTION)
        return {0, 0, 0, 0};
    // A caption of 20 pixels, a menu bar of 19, and a one-pixel frame right and below: a
    // 459 x 290 main window has a 458 x 250 client area.
    const int16_t top = static_cast<int16_t>(20 + (hasMenu ? 19 : 0));
    return {0, top, 1, 1};
}

namespace {
Insets insetsOf(const Window& w) {
    return frameInsets(w.style, findWindow(w.parent) != nullptr, w.menu != 0);
}
} // namespace

POINT clientOrigin(const Window& window) {
    const Insets in = insetsOf(window);
    int x = window.rect.left + in.left;
    int y = window.rect.top + in.top;
    if (window.style & WS_CHILD) {
        if (const Window* p = findWindow(window.parent)) {
            const POINT o = clientOrigin(*p);
            x += o.x;
            y += o.y;
        }
    }
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

int16_t clientWidth(const Window& window) {
    const Insets in = insetsOf(window);
    return static_cast<int16_t>(
        std::max(0, window.rect.right - window.rect.left - in.left - in.right));
}

int16_t clientHeight(const Window& window) {
    const Insets in = insetsOf(window);
    return static_cast<int16_t>(
        std::max(0, window.rect.bottom - window.rect.top - in.top - in.bottom));
}

void invalidate(Window& window, const RECT* rect, bool erase) {
    const RECT all{0, 0, clientWidth(window), clientHeight(window)};
    RECT r = rect ? *rect : all;
    r.left = std::max(r.left, all.left);
    r.top = std::max(r.top, all.top);
    r.right = std::min(r.right, all.right);
    r.bottom = std::min(r.bottom, all.bottom);
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    if (window.invalid) {
        RECT& u = window.invalidRect;
        u.left = std::min(u.left, r.left);
        u.top = std::min(u.top, r.top);
        u.right = std::max(u.right, r.right);
        u.bottom = std::max(u.bottom, r.bottom);
    } else {
        window.invalidRect = r;
    }
    window.invalid = true;
    window.erase = window.erase || erase;
}

void Image::resize(int16_t w, int16_t h, uint32_t fill) {
    Image next(w, h, fill);
    for (int y = 0; y < std::min(height, h); ++y)
        for (int x = 0; x < std::min(width, w); ++x)
            next.at(x, y) = at(x, y);
    *this = std::move(next);
}

} // namespace platform::ui
