#pragma once
// Decoding of the BMP and ICO files of the resources into images.
#include "platform/ui/image.h"
#include <optional>
#include <span>

namespace platform::ui {
// A BMP file: 1, 4, 8, 24 or 32 bits per pixel, uncompressed, bottom-up or top-down.
// Nothing when the bytes are not such a file or are cut short.
std::optional<Image> decodeBmp(std::span<const unsigned char> file);
// The largest image of an ICO file whose images are DIBs; transparent pixels (AND mask set)
// get alpha 0.
std::optional<Image> decodeIco(std::span<const unsigned char> file);
} // namespace platform::ui
