#pragma once
// The engine that draws for each source.
#include "generator/engines/batch_engine.h"
#include "generator/engines/random_source.h"

BatchEngine& batchEngine(RandomSource source);
