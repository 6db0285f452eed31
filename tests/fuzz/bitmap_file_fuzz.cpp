// Arbitrary bytes as a BMP file and as an ICO file. A BMP is taken or refused alike by the view
// and the decoder; a picture taken has a size of 1 to 32767 each way and one opaque pixel for
// every place, and reading any part of a row through the view gives the decoder's pixels. An
// icon taken has a size in the same range and pixels that are opaque or fully transparent.
#include "platform/ui/bmp.h"
#include "tests/support/decode_bmp.h"

#include <cstdint>
#include <span>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void checkSize(const platform::ui::Image& image) {
    check(image.width >= 1 && image.height >= 1);
    check(image.pixels.size() ==
          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> file(data, size);
    const auto view = platform::ui::viewBmp(file);
    const auto bmp = testing_support::decodeBmp(file);
    check(view.has_value() == bmp.has_value());
    if (bmp) {
        checkSize(*bmp);
        check(view->width == bmp->width && view->height == bmp->height);
        for (const uint32_t pixel : bmp->pixels) {
            check((pixel >> 24) == 0xFF);
        }
        // A part of each row, from a third of the way in to the end.
        const int from = bmp->width / 3;
        const int count = bmp->width - from;
        std::vector<uint32_t> part(static_cast<std::size_t>(count));
        for (int y = 0; y < bmp->height; ++y) {
            platform::ui::readBmpRow(*view, y, from, count, part.data());
            for (int i = 0; i < count; ++i) {
                check(part[static_cast<std::size_t>(i)] == bmp->at(from + i, y));
            }
        }
    }
    if (const auto icon = platform::ui::decodeIco(file)) {
        checkSize(*icon);
        for (const uint32_t pixel : icon->pixels) {
            check((pixel >> 24) == 0xFF || (pixel >> 24) == 0x00);
        }
    }
    return 0;
}
