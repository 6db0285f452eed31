#pragma once
// BMP files made in memory for the bitmap tests.
#include <cstdint>
#include <vector>

namespace bmptest {

inline void put16(std::vector<unsigned char>& b, uint32_t v) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
inline void put32(std::vector<unsigned char>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A BMP file: a 40-byte header, the palette (0x00RRGGBB words), and the rows as given (already
// padded, in file order).
inline std::vector<unsigned char> bmpFile(int32_t width, int32_t height, uint16_t bits,
                                          const std::vector<uint32_t>& palette,
                                          const std::vector<unsigned char>& rows,
                                          uint32_t compression = 0) {
    std::vector<unsigned char> b = {'B', 'M'};
    const uint32_t pixelsAt = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;
    put32(b, pixelsAt + static_cast<uint32_t>(rows.size()));
    put32(b, 0);
    put32(b, pixelsAt);
    put32(b, 40);
    put32(b, static_cast<uint32_t>(width));
    put32(b, static_cast<uint32_t>(height));
    put16(b, 1);
    put16(b, bits);
    put32(b, compression);
    put32(b, static_cast<uint32_t>(rows.size()));
    put32(b, 0);
    put32(b, 0);
    put32(b, static_cast<uint32_t>(palette.size()));
    put32(b, 0);
    for (uint32_t c : palette)
        put32(b, c);
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

} // namespace bmptest
