#pragma once
// The framed areas of the main picture, drawn in palette indexes so that every edge is exact.
#include "tools/artwork/index_image.h"

namespace artwork {
// A raised face: a black frame, a white line inside the top and left edges and a black one
// inside the bottom and right edges.
void drawRaisedFrame(IndexImage& image, int left, int top, int width, int height);
// A sunken panel: two black lines along the top and left edges; along the bottom and right
// edges a white line inside a black one.
void drawSunkenFrame(IndexImage& image, int left, int top, int width, int height);
IndexImage crop(const IndexImage& image, int left, int top, int width, int height);
void paste(IndexImage& target, const IndexImage& source, int left, int top);
// The pressed form of a raised face: the content inside the edge lines moved 2 pixels right
// and 2 down, the inner edge lines exchanged. Columns beyond the face are light grey.
IndexImage pressedForm(const IndexImage& up, int width);
} // namespace artwork
