#include "generator/random_source.h"

namespace {
RandomSource selectedSource = RandomSource::classic;
} // namespace

void selectRandomSource(RandomSource source) {
    selectedSource = source;
}

RandomSource currentRandomSource() {
    return selectedSource;
}
