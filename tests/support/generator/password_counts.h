#pragma once
// Counts of passwords written as the plain numbers tests know them by.
#include "generator/strength/password_space.h"

#include <cstdint>

// The count n, made with the count's own arithmetic.
PasswordCount passwordCountOf(uint64_t n);
