#include "generator/random_source.h"

#include "generator/drawing_list.h"

RandomSource drawingSource = RandomSource::classic;

void selectRandomSource(RandomSource source) {
    drawingSource = source;
}

RandomSource currentRandomSource() {
    return drawingSource;
}
