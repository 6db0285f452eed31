/*
 * Decodes a whole BMP file by having viewBmp check it first and readBmpRow then fill the image row
 * by row.
 */
#include "tests/support/decode_bmp.h"
#include "platform/ui/bmp.h"

namespace testing_support {
std::optional<platform::ui::Image> decodeBmp(std::span<const unsigned char> file) {
    const auto view = platform::ui::viewBmp(file);
    if (!view)
        return std::nullopt;
    platform::ui::Image image(view->width, view->height);
    // Rows lie one after another: with a width of 10, row 2 starts at element 20.
    for (int y = 0; y < view->height; ++y)
        platform::ui::readBmpRow(*view, y, 0, view->width,
                                 image.pixels.data() +
                                     static_cast<size_t>(y) * static_cast<size_t>(image.width));
    return image;
}
} // namespace testing_support
