/*
 * A change counter that readers compare with the value they kept.
 */
#include "generator/rules/pool_filters.h"

namespace {
uint32_t generation = 0;
} // namespace

void poolFiltersChanged() {
    ++generation;
}

uint32_t poolFilterGeneration() {
    return generation;
}
