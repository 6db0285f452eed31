#pragma once
// A plain pixel image: what bitmaps and window client areas are made of.
#include "platform/types.h"
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::ui {

// Pixels are 0xFFRRGGBB words, row after row from the top, so that a toolkit image can wrap
// them without conversion.
struct Image {
    int16_t width = 0;
    int16_t height = 0;
    std::vector<uint32_t> pixels;

    Image() = default;
    Image(int16_t w, int16_t h, uint32_t fill = 0xFFFFFFFF)
        : width(w), height(h),
          pixels(static_cast<std::size_t>(w < 0 ? 0 : w) * static_cast<std::size_t>(h < 0 ? 0 : h),
                 fill) {}
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint32_t& at(int x, int y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    // Resizes keeping the pixels that stay inside; new pixels get `fill`.
    void resize(int16_t w, int16_t h, uint32_t fill = 0xFFFFFFFF);
};

constexpr uint32_t toPixel(COLORREF c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF toColorRef(uint32_t p) {
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

} // namespace platform::ui
