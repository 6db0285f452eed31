// BMP and ICO decoding over bytes; every read is checked against the end of the data.
#include "platform/ui/bmp.h"
#include <cstdint>
#include <limits>

namespace platform::ui {

namespace {
uint32_t le16(std::span<const unsigned char> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8);
}
uint32_t le32(std::span<const unsigned char> b, size_t at) {
    return le16(b, at) | (le16(b, at + 2) << 16);
}

struct DibLayout {
    int32_t width = 0;
    int32_t height = 0; // rows of colour pixels
    bool topDown = false;
    uint32_t bits = 0;
    size_t paletteAt = 0;
    size_t paletteEntries = 0;
    size_t paletteStride = 4;
};

// Reads the DIB header at `dib`; `heightDivisor` is 2 for icons, whose height counts the mask.
std::optional<DibLayout> readHeader(std::span<const unsigned char> dib, int heightDivisor) {
    if (dib.size() < 12)
        return std::nullopt;
    const uint32_t headerSize = le32(dib, 0);
    DibLayout d;
    if (headerSize == 12) { // the old core header: 16-bit sizes, 3-byte palette entries
        d.width = static_cast<int32_t>(le16(dib, 4));
        d.height = static_cast<int32_t>(le16(dib, 6));
        d.bits = le16(dib, 10);
        d.paletteStride = 3;
    } else {
        if (headerSize < 40 || dib.size() < headerSize)
            return std::nullopt;
        d.width = static_cast<int32_t>(le32(dib, 4));
        d.height = static_cast<int32_t>(le32(dib, 8));
        d.bits = le16(dib, 14);
        if (le32(dib, 16) != 0)
            return std::nullopt; // compressed
        d.paletteEntries = le32(dib, 32);
    }
    if (d.height < 0) {
        // The most negative height has no positive one; no picture is that tall anyway.
        if (d.height == std::numeric_limits<int32_t>::min())
            return std::nullopt;
        d.topDown = true;
        d.height = -d.height;
    }
    d.height /= heightDivisor;
    if (d.width <= 0 || d.height <= 0 || d.width > 32767 || d.height > 32767)
        return std::nullopt;
    if (d.bits != 1 && d.bits != 4 && d.bits != 8 && d.bits != 24 && d.bits != 32)
        return std::nullopt;
    if (d.bits <= 8 && (d.paletteEntries == 0 || d.paletteEntries > (1u << d.bits)))
        d.paletteEntries = 1u << d.bits;
    if (d.bits > 8)
        d.paletteEntries = 0;
    d.paletteAt = headerSize;
    return d;
}

size_t rowBytes(int32_t width, uint32_t bits) {
    return ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
}

uint32_t paletteColour(std::span<const unsigned char> dib, size_t paletteAt, size_t entries,
                       size_t paletteStride, uint32_t index) {
    if (index >= entries)
        return 0xFF000000u;
    const size_t at = paletteAt + index * paletteStride;
    return 0xFF000000u | (static_cast<uint32_t>(dib[at + 2]) << 16) |
           (static_cast<uint32_t>(dib[at + 1]) << 8) | dib[at];
}

// The view of the colour pixels at `pixelsAt` of `dib`; nothing when the data is short.
std::optional<BmpView> viewPixels(std::span<const unsigned char> dib, const DibLayout& d,
                                  size_t pixelsAt) {
    const size_t stride = rowBytes(d.width, d.bits);
    if (d.paletteAt + d.paletteEntries * d.paletteStride > dib.size())
        return std::nullopt;
    if (pixelsAt > dib.size() || stride * static_cast<size_t>(d.height) > dib.size() - pixelsAt)
        return std::nullopt;
    BmpView v;
    v.dib = dib;
    v.width = static_cast<int16_t>(d.width);
    v.height = static_cast<int16_t>(d.height);
    v.topDown = d.topDown;
    v.bits = d.bits;
    v.paletteAt = d.paletteAt;
    v.paletteEntries = d.paletteEntries;
    v.paletteStride = d.paletteStride;
    v.pixelsAt = pixelsAt;
    v.stride = stride;
    return v;
}

// Decodes the colour pixels at `pixelsAt` of `dib`; false when the data is short.
bool readPixels(std::span<const unsigned char> dib, const DibLayout& d, size_t pixelsAt,
                Image& out) {
    const auto view = viewPixels(dib, d, pixelsAt);
    if (!view)
        return false;
    out = Image(view->width, view->height);
    for (int y = 0; y < view->height; ++y)
        readBmpRow(*view, y, 0, view->width,
                   out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width));
    return true;
}
} // namespace

namespace {
// Where row y (counted from the top) is stored.
size_t rowStart(const BmpView& v, int y) {
    const int stored = v.topDown ? y : v.height - 1 - y;
    return v.pixelsAt + static_cast<size_t>(stored) * v.stride;
}

// The palette index of pixel ux of the stored row at `base`, for 8 bits a pixel or fewer.
uint32_t indexAt(const BmpView& v, size_t base, size_t ux) {
    const auto& dib = v.dib;
    switch (v.bits) {
    case 1:
        return (dib[base + ux / 8] >> (7 - ux % 8)) & 1u;
    case 4:
        return ux % 2 == 0 ? dib[base + ux / 2] >> 4 : dib[base + ux / 2] & 0xFu;
    default:
        return dib[base + ux];
    }
}
} // namespace

void readBmpRow(const BmpView& v, int y, int x, int count, uint32_t* out) {
    const size_t base = rowStart(v, y);
    const auto& dib = v.dib;
    for (int i = 0; i < count; ++i) {
        const size_t ux = static_cast<size_t>(x + i);
        if (v.bits <= 8) {
            out[i] = paletteColour(dib, v.paletteAt, v.paletteEntries, v.paletteStride,
                                   indexAt(v, base, ux));
            continue;
        }
        const size_t at = base + ux * (v.bits / 8);
        out[i] = 0xFF000000u | (static_cast<uint32_t>(dib[at + 2]) << 16) |
                 (static_cast<uint32_t>(dib[at + 1]) << 8) | dib[at];
    }
}

void readBmpIndices(const BmpView& v, int y, uint8_t* out) {
    const size_t base = rowStart(v, y);
    for (int x = 0; x < v.width; ++x) {
        out[x] = static_cast<uint8_t>(indexAt(v, base, static_cast<size_t>(x)));
    }
}

std::array<uint32_t, 256> bmpPalette(const BmpView& v) {
    std::array<uint32_t, 256> palette{};
    for (uint32_t i = 0; i < palette.size(); ++i) {
        palette[i] = paletteColour(v.dib, v.paletteAt, v.paletteEntries, v.paletteStride, i);
    }
    return palette;
}

std::optional<BmpView> viewBmp(std::span<const unsigned char> file) {
    if (file.size() < 14 + 12 || file[0] != 'B' || file[1] != 'M')
        return std::nullopt;
    const size_t pixelsAt = le32(file, 10);
    const auto dib = file.subspan(14);
    const auto d = readHeader(dib, 1);
    if (!d || pixelsAt < 14)
        return std::nullopt;
    return viewPixels(dib, *d, pixelsAt - 14);
}

std::optional<Image> decodeIco(std::span<const unsigned char> file) {
    if (file.size() < 6 || le16(file, 0) != 0 || le16(file, 2) != 1)
        return std::nullopt;
    const size_t count = le16(file, 4);
    std::optional<Image> best;
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = 6 + i * 16;
        if (entry + 16 > file.size())
            break;
        const size_t size = le32(file, entry + 8), offset = le32(file, entry + 12);
        if (offset > file.size() || size > file.size() - offset)
            continue;
        const auto dib = file.subspan(offset, size);
        const auto d = readHeader(dib, 2);
        if (!d)
            continue;
        const size_t colourAt = d->paletteAt + d->paletteEntries * d->paletteStride;
        Image image;
        if (!readPixels(dib, *d, colourAt, image))
            continue;
        // The AND mask follows the colour rows: one bit per pixel, set where transparent.
        const size_t maskAt =
            colourAt + rowBytes(d->width, d->bits) * static_cast<size_t>(d->height);
        const size_t maskStride = rowBytes(d->width, 1);
        if (maskAt + maskStride * static_cast<size_t>(d->height) <= dib.size()) {
            for (int32_t row = 0; row < d->height; ++row) {
                const int32_t y = d->topDown ? row : d->height - 1 - row;
                for (int32_t x = 0; x < d->width; ++x) {
                    const size_t ux = static_cast<size_t>(x);
                    const unsigned char bits =
                        dib[maskAt + static_cast<size_t>(row) * maskStride + ux / 8];
                    if ((bits >> (7 - ux % 8)) & 1u)
                        image.at(x, y) &= 0x00FFFFFFu;
                }
            }
        }
        if (!best || image.width * image.height > best->width * best->height)
            best = std::move(image);
    }
    return best;
}

} // namespace platform::ui
