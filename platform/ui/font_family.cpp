// The one place that names the font standing for "Fixedsys".
#include "platform/paint.h"

namespace platform {
// Terminus (fonts-terminus-otb) is a bitmap font: its 14-pixel strike has 8-pixel cells, so
// 25 characters take 200 of the panel's 232 pixels and lines 15 pixels apart do not touch.
const char* passwordFontFamily() {
    return "Terminus";
}
} // namespace platform
