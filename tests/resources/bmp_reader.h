#pragma once
// A small reader of 4-bit BMP and ICO files for the tests: it checks the headers strictly and
// gives the palette and the pixels as palette indexes, rows top to bottom.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace bmp_reader {
struct Picture {
    std::string error; // empty when the file was read
    int width = 0;
    int height = 0;
    std::vector<std::array<uint8_t, 3>> palette; // r, g, b
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> mask; // ICO only: one byte a pixel, 1 = transparent

    uint8_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

inline uint32_t read16(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8);
}
inline uint32_t read32(std::span<const unsigned char> b, std::size_t at) {
    return read16(b, at) | (read16(b, at + 2) << 16);
}

// The info header, palette, colour rows and (for an icon) mask starting at dib.
inline Picture readDib(std::span<const unsigned char> b, std::size_t dib, std::size_t pixelsAt,
                       bool icon) {
    Picture p;
    if (b.size() < dib + 40 + 64) {
        p.error = "file too short for the headers";
        return p;
    }
    const auto width = static_cast<int32_t>(read32(b, dib + 4));
    const auto storedHeight = static_cast<int32_t>(read32(b, dib + 8));
    if (read32(b, dib) != 40 || read16(b, dib + 12) != 1 || read16(b, dib + 14) != 4 ||
        read32(b, dib + 16) != 0) {
        p.error = "not an uncompressed 4-bit picture with a 40-byte header";
        return p;
    }
    const uint32_t used = read32(b, dib + 32);
    if (used != 0 && used != 16) {
        p.error = "palette is not 16 entries";
        return p;
    }
    const int height = icon ? storedHeight / 2 : storedHeight;
    if (width <= 0 || height <= 0) {
        p.error = "bad size";
        return p;
    }
    for (std::size_t i = 0; i < 16; ++i) {
        const std::size_t e = dib + 40 + 4 * i;
        p.palette.push_back({b[e + 2], b[e + 1], b[e]});
    }
    const std::size_t rowBytes = ((static_cast<std::size_t>(width) * 4 + 31) / 32) * 4;
    const std::size_t maskRow = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    const std::size_t h = static_cast<std::size_t>(height);
    const std::size_t need = pixelsAt + rowBytes * h + (icon ? maskRow * h : 0);
    if (b.size() != need) {
        p.error = "file size " + std::to_string(b.size()) + " instead of " + std::to_string(need);
        return p;
    }
    p.width = width;
    p.height = height;
    p.pixels.resize(static_cast<std::size_t>(width) * h);
    p.mask.resize(icon ? p.pixels.size() : 0);
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom up.
        const std::size_t row = pixelsAt + rowBytes * static_cast<std::size_t>(height - 1 - y);
        const std::size_t mrow =
            pixelsAt + rowBytes * h + maskRow * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const uint8_t byte = b[row + static_cast<std::size_t>(x / 2)];
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                  static_cast<std::size_t>(x);
            p.pixels[i] =
                (x % 2 == 0) ? static_cast<uint8_t>(byte >> 4) : static_cast<uint8_t>(byte & 0x0F);
            if (icon) {
                p.mask[i] = (b[mrow + static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1;
            }
        }
    }
    return p;
}

inline Picture readBmp(std::span<const unsigned char> b) {
    if (b.size() < 14 || b[0] != 'B' || b[1] != 'M') {
        Picture p;
        p.error = "no BM signature";
        return p;
    }
    if (read32(b, 2) != b.size()) {
        Picture p;
        p.error = "file header size disagrees with the file";
        return p;
    }
    return readDib(b, 14, read32(b, 10), false);
}

inline Picture readIco(std::span<const unsigned char> b) {
    if (b.size() < 22 || read16(b, 0) != 0 || read16(b, 2) != 1 || read16(b, 4) != 1) {
        Picture p;
        p.error = "not a one-image icon directory";
        return p;
    }
    const std::size_t dib = read32(b, 18);
    if (read32(b, 14) + dib != b.size()) {
        Picture p;
        p.error = "icon entry size disagrees with the file";
        return p;
    }
    Picture p = readDib(b, dib, dib + 40 + 64, true);
    if (p.error.empty() && (b[6] != p.width || b[7] != p.height || b[8] != 16)) {
        p.error = "directory entry disagrees with the picture";
    }
    return p;
}
} // namespace bmp_reader
