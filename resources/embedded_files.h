#pragma once
// Files compiled into the library at build time (see embed_files.cmake).
#include <span>
#include <string_view>

namespace resources {
struct EmbeddedFile {
    std::string_view fileName; // the name in resources/bitmaps/, e.g. "main.bmp"
    std::span<const unsigned char> bytes;
};
std::span<const EmbeddedFile> embeddedFiles();
} // namespace resources
