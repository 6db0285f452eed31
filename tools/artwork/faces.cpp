#include "tools/artwork/faces.h"

namespace artwork {
namespace {
void frameRing(IndexImage& image, int left, int top, int width, int height, uint8_t topLeft,
               uint8_t bottomRight) {
    const int right = left + width - 1;
    const int bottom = top + height - 1;
    // Bottom and right first, so that top and left own the two far corners.
    for (int x = left; x <= right; ++x) {
        image.at(x, bottom) = bottomRight;
    }
    for (int y = top; y <= bottom; ++y) {
        image.at(right, y) = bottomRight;
    }
    for (int x = left; x < right; ++x) {
        image.at(x, top) = topLeft;
    }
    for (int y = top; y < bottom; ++y) {
        image.at(left, y) = topLeft;
    }
}
} // namespace

void drawRaisedFrame(IndexImage& image, int left, int top, int width, int height) {
    frameRing(image, left, top, width, height, kBlack, kBlack);
    frameRing(image, left + 1, top + 1, width - 2, height - 2, kWhite, kBlack);
}

void drawSunkenFrame(IndexImage& image, int left, int top, int width, int height) {
    frameRing(image, left, top, width, height, kBlack, kBlack);
    frameRing(image, left + 1, top + 1, width - 2, height - 2, kBlack, kWhite);
}

IndexImage crop(const IndexImage& image, int left, int top, int width, int height) {
    IndexImage out(width, height, kLightGrey);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.at(x, y) = image.at(left + x, top + y);
        }
    }
    return out;
}

void paste(IndexImage& target, const IndexImage& source, int left, int top) {
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            target.at(left + x, top + y) = source.at(x, y);
        }
    }
}

IndexImage pressedForm(const IndexImage& up, int width) {
    IndexImage down(width, up.height, kLightGrey);
    // The content inside the edge lines, 2 pixels in from every side, moved by (2, 2); what it
    // uncovers is light grey and what leaves the face is cut off.
    for (int y = 2; y < up.height - 2; ++y) {
        for (int x = 2; x < up.width - 2; ++x) {
            const int fromX = x - 2;
            const int fromY = y - 2;
            const bool inside = fromX >= 2 && fromY >= 2;
            down.at(x, y) = inside ? up.at(fromX, fromY) : kLightGrey;
        }
    }
    frameRing(down, 0, 0, up.width, up.height, kBlack, kBlack);
    frameRing(down, 1, 1, up.width - 2, up.height - 2, kBlack, kWhite);
    return down;
}
} // namespace artwork
