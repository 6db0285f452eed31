#pragma once
// A picture in the 16 standard colours: one palette index a pixel, rows top to bottom.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace artwork {
struct Rgb {
    uint8_t r, g, b;
};

// The standard 16-colour palette, in palette order.
inline constexpr std::array<Rgb, 16> kPalette{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};
inline constexpr uint8_t kBlack = 0;
inline constexpr uint8_t kLightGrey = 7;
inline constexpr uint8_t kDarkGrey = 8;
inline constexpr uint8_t kWhite = 15;

struct IndexImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    IndexImage(int w, int h, uint8_t fill)
        : width(w), height(h),
          pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}
    uint8_t& at(int x, int y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    uint8_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};
} // namespace artwork
