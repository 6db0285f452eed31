#pragma once
// The drawn contents of the faces and the icon, painted with Qt and mapped to the palette.
#include "tools/artwork/index_image.h"
#include <QString>

namespace artwork {
// Black italic capitals, centred on light grey, with a white lower edge that sets them in.
IndexImage lettering(int width, int height, const QString& fontFile, const QString& text,
                     int pixelSize, int spacing);
// The picture of a grey safe on light grey.
IndexImage safePicture(int width, int height);
// The 32 x 32 icon: a grey safe on a light grey square.
IndexImage iconPicture();
} // namespace artwork
