// The one place that names the font standing for "Fixedsys".
#include "platform/paint.h"

namespace platform {
// DejaVu Sans Mono (fonts-dejavu-core) at 13 pixels has 8 x 15 cells: 25 characters take 200
// of the panel's 232 pixels and lines 15 pixels apart neither touch nor overlap.
const char* passwordFontFamily() {
    return "DejaVu Sans Mono";
}
} // namespace platform
