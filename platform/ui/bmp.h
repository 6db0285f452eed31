#pragma once
// Decoding of the BMP and ICO files of the resources into images.
#include "platform/ui/image.h"
#include <array>
#include <optional>
#include <span>

namespace platform::ui {
// A BMP file read in place (1, 4, 8, 24 or 32 bits per pixel, uncompressed, bottom-up or
// top-down), its rows decoded when asked for, so that a picture that is only copied from need
// not be held decoded. viewBmp gives nothing when the bytes are not such a file or are cut short.
struct BmpView {
    std::span<const unsigned char> dib; // the file from its DIB header on
    int16_t width = 0;
    int16_t height = 0;
    bool topDown = false;
    uint32_t bits = 0;
    size_t paletteAt = 0;
    size_t paletteEntries = 0;
    size_t paletteStride = 4;
    size_t pixelsAt = 0; // in `dib`
    size_t stride = 0;   // bytes a stored row takes
};
std::optional<BmpView> viewBmp(std::span<const unsigned char> file);
// Decodes `count` pixels of row `y` (counted from the top) from column `x` on into `out`; the
// caller keeps inside the picture.
void readBmpRow(const BmpView& view, int y, int x, int count, uint32_t* out);
// For a picture of 8 bits a pixel or fewer: row `y` (counted from the top) as palette indices,
// one byte a pixel, into `out` (room for the picture's width), and the palette as pixels (an
// index past the file's palette gives black, as readBmpRow gives it).
void readBmpIndices(const BmpView& view, int y, uint8_t* out);
std::array<uint32_t, 256> bmpPalette(const BmpView& view);

// The largest image of an ICO file whose images are DIBs; transparent pixels (AND mask set)
// get alpha 0.
std::optional<Image> decodeIco(std::span<const unsigned char> file);
} // namespace platform::ui
