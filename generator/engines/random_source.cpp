/*
 * Keeps the choice of source in one variable for the whole program.
 */
#include "generator/engines/random_source.h"

namespace {
RandomSource selected = RandomSource::classic;
} // namespace

void selectRandomSource(RandomSource source) {
    selected = source;
}

RandomSource currentRandomSource() {
    return selected;
}
