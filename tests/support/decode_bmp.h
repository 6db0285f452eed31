#pragma once
// A whole BMP file decoded at once, as the tests compare pictures; the program itself reads
// its pictures row by row (platform/ui/bmp.h).
#include "platform/ui/image.h"
#include <optional>
#include <span>

namespace testing_support {
// Nothing when the bytes are not a BMP file that viewBmp reads.
std::optional<platform::ui::Image> decodeBmp(std::span<const unsigned char> file);
} // namespace testing_support
