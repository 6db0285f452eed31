#pragma once
// 4-bit BMP and ICO files in the standard 16-colour palette.
#include "tools/artwork/index_image.h"
#include <string>
#include <vector>

namespace artwork {
std::vector<uint8_t> bmpFile(const IndexImage& image);
// A one-image icon file; every pixel is opaque.
std::vector<uint8_t> icoFile(const IndexImage& image);
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
} // namespace artwork
