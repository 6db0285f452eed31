/*
 * Maps a source to its one shared engine; anything but classic gets the system's.
 */
#include "generator/engines/engine_choice.h"

#include "generator/engines/classic_engine.h"
#include "generator/engines/system_engine.h"

BatchEngine& batchEngine(RandomSource source) {
    if (source == RandomSource::classic) {
        return classicEngine();
    }
    return systemEngine();
}
