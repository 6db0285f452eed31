#include "generator/drawing_list.h"

#include "platform/clock.h"

DrawingList drawingList{};
uint16_t lastSeed = 0;

void setSeed(uint16_t seed) {
    drawingList.state = seed;
}

uint16_t freshSeed() {
    uint16_t seed = static_cast<uint16_t>(GetTickCount() & 0xFFFFu);
    while (seed == lastSeed) {
        seed = static_cast<uint16_t>(GetTickCount() & 0xFFFFu);
    }
    lastSeed = seed;
    return seed;
}

void resetDrawingList() {
    if (drawingSource == RandomSource::classic) {
        setSeed(freshSeed());
    }
}

int32_t scaleToRange(int16_t r, int32_t n) {
    // The quotient is rounded once to single precision; that rounding decides some results
    // (r = 1057 with n = 31 gives 1, not 2). The product with n is exact in double.
    const float q = static_cast<float>(r) / 32767.0f;
    const double p = static_cast<double>(n) * static_cast<double>(q);
    int32_t k = static_cast<int32_t>(p) + 1;
    if (k > n) {
        k = n;
    }
    if (k < 1) {
        k = 1;
    }
    return k;
}
