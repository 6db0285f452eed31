/*
 * Holds the classic generator's shared state and reseeds it from the millisecond counter, refusing
 * the seed used last.
 */
#include "generator/engines/drawing_list.h"

#include "platform/clock.h"

DrawingList drawingList{};
uint16_t lastSeed = 0;

void setSeed(uint16_t seed) {
    drawingList.state = seed;
}

namespace {
SeedWait seedWait = nullptr;
} // namespace

void setSeedWait(SeedWait wait) {
    seedWait = wait;
}

uint16_t freshSeed() {
    uint16_t seed = static_cast<uint16_t>(GetTickCount() & 0xFFFFu);
    // Two resets within one tick would otherwise start the same sequence.
    while (seed == lastSeed) {
        if (seedWait != nullptr) {
            seedWait();
        }
        seed = static_cast<uint16_t>(GetTickCount() & 0xFFFFu);
    }
    lastSeed = seed;
    return seed;
}

void resetDrawingList() {
    setSeed(freshSeed());
}
