// Resource names mapped to the embedded files.
#include "resources/images.h"
#include "resources/embedded_files.h"
#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kBitmapFiles{{
    {"MAIN", "main.bmp"},
    {"UP1", "up1.bmp"},
    {"UP2", "up2.bmp"},
    {"UP3", "up3.bmp"},
    {"DOWN1", "down1.bmp"},
    {"DOWN2", "down2.bmp"},
    {"DOWN3", "down3.bmp"},
}};

std::span<const unsigned char> fileBytes(std::string_view fileName) {
    for (const auto& file : resources::embeddedFiles()) {
        if (file.fileName == fileName) {
            return file.bytes;
        }
    }
    return {};
}
} // namespace

namespace resources {
std::span<const unsigned char> bitmapFile(std::string_view name) {
    for (const auto& [resourceName, fileName] : kBitmapFiles) {
        if (resourceName == name) {
            return fileBytes(fileName);
        }
    }
    return {};
}

std::span<const unsigned char> iconFile() {
    return fileBytes("tarvelin.ico");
}
} // namespace resources
