/*
 * Compares two texts byte by byte after turning each byte into its small letter; texts of
 * different lengths never match.
 */
#include "tests/support/cp1252_case.h"

namespace testing_support {
namespace {
unsigned char small(unsigned char c) {
    // 0xD7 is the multiplication sign, not a letter: adding 0x20 would make it match the division
    // sign, 0xF7.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return static_cast<unsigned char>(c + 0x20);
    }
    switch (c) {
    case 0x8A: // S with caron
    case 0x8C: // OE
    case 0x8E: // Z with caron
        return static_cast<unsigned char>(c + 0x10);
    case 0x9F: // Y with diaeresis
        return 0xFF;
    default:
        return c;
    }
}
} // namespace

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (small(static_cast<unsigned char>(a[i])) != small(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}
} // namespace testing_support
