#pragma once
// The desktop's icon of the program: a steel safe with its dial and handle, on a clear ground,
// drawn afresh at each size (finer details only where there are pixels for them).
#include <QImage>

namespace artwork {
QImage desktopIcon(int size);
} // namespace artwork
