#pragma once
// The bitmaps and the icon, compiled into the library from the committed BMP and ICO files.
#include <span>
#include <string_view>

namespace resources {
// The names of the seven bitmaps, in the order the program loads them.
inline constexpr std::string_view kBitmapNames[] = {"MAIN",  "UP1",   "UP2",  "UP3",
                                                    "DOWN1", "DOWN2", "DOWN3"};
// The bytes of the BMP file of a bitmap resource; empty for an unknown name.
std::span<const unsigned char> bitmapFile(std::string_view name);
// The bytes of the ICO file of the icon "TARVELIN".
std::span<const unsigned char> iconFile();
} // namespace resources
