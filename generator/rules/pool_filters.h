#pragma once
// The filters that leave characters out of the pools drawn from without changing the profile
// (the look-alikes; an exclusion list would be one more). Each filter's setting tells of every
// change here, so that the draws prepared from the pools are prepared again.

#include <cstdint>

// Called by a filter whenever what it leaves out changes.
void poolFiltersChanged();
// A number that differs after every such change.
uint32_t poolFilterGeneration();
