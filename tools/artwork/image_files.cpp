// BMP: 14-byte file header, 40-byte info header, 16 palette entries (blue, green, red, 0), then
// the rows bottom up, two pixels a byte (the left one in the high nibble), each row padded to a
// multiple of 4 bytes. ICO: a 6-byte directory, one 16-byte entry, then the same info header
// with twice the height, the palette, the colour rows and a 1-bit mask (0 = opaque).
#include "tools/artwork/image_files.h"
#include <fstream>

namespace artwork {
namespace {
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

uint32_t colourRowBytes(int width) {
    return ((static_cast<uint32_t>(width) * 4 + 31) / 32) * 4;
}
uint32_t maskRowBytes(int width) {
    return ((static_cast<uint32_t>(width) + 31) / 32) * 4;
}

void putInfoHeader(std::vector<uint8_t>& out, const IndexImage& image, int32_t height,
                   uint32_t imageBytes) {
    put32(out, 40);
    put32(out, static_cast<uint32_t>(image.width));
    put32(out, static_cast<uint32_t>(height));
    put16(out, 1); // planes
    put16(out, 4); // bits a pixel
    put32(out, 0); // no compression
    put32(out, imageBytes);
    put32(out, 0);
    put32(out, 0);
    put32(out, 16); // colours used
    put32(out, 0);
}

void putPalette(std::vector<uint8_t>& out) {
    for (const Rgb& c : kPalette) {
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
}

void putColourRows(std::vector<uint8_t>& out, const IndexImage& image) {
    const uint32_t rowBytes = colourRowBytes(image.width);
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int x = 0; x < image.width; ++x) {
            const auto nibble = static_cast<uint8_t>(image.at(x, y) & 0x0F);
            row[static_cast<std::size_t>(x / 2)] |=
                (x % 2 == 0) ? static_cast<uint8_t>(nibble << 4) : nibble;
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}
} // namespace

std::vector<uint8_t> bmpFile(const IndexImage& image) {
    const uint32_t pixelBytes = colourRowBytes(image.width) * static_cast<uint32_t>(image.height);
    const uint32_t offset = 14 + 40 + 16 * 4;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + pixelBytes);
    put32(out, 0);
    put32(out, offset);
    putInfoHeader(out, image, image.height, pixelBytes);
    putPalette(out);
    putColourRows(out, image);
    return out;
}

std::vector<uint8_t> icoFile(const IndexImage& image) {
    const uint32_t colourBytes = colourRowBytes(image.width) * static_cast<uint32_t>(image.height);
    const uint32_t maskBytes = maskRowBytes(image.width) * static_cast<uint32_t>(image.height);
    const uint32_t dibBytes = 40 + 16 * 4 + colourBytes + maskBytes;
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, 1); // an icon
    put16(out, 1); // one image
    out.push_back(static_cast<uint8_t>(image.width));
    out.push_back(static_cast<uint8_t>(image.height));
    out.push_back(16); // colours
    out.push_back(0);
    put16(out, 1); // planes
    put16(out, 4); // bits a pixel
    put32(out, dibBytes);
    put32(out, 6 + 16);
    putInfoHeader(out, image, image.height * 2, colourBytes + maskBytes);
    putPalette(out);
    putColourRows(out, image);
    out.insert(out.end(), maskBytes, 0);
    return out;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}
} // namespace artwork
