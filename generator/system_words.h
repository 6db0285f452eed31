#pragma once
// The system random generator's output as 64-bit words, read 65,536 bytes at a time so that a
// batch costs few calls. A caller takes a block of words and wipes it once it has used them.
#include <cstddef>
#include <cstdint>

// The next count words (count at most 8192), never handed out before.
uint64_t* takeSystemWords(std::size_t count);

// A word that gives k numbers whose bounds multiply to product (below 2^64) is refused when the
// low 64 bits of x * product fall below 2^64 mod product, so it yields k * (1 - (2^64 mod
// product) / 2^64) numbers on average.
struct WordYield {
    uint64_t rejectBelow; // 2^64 mod product
    double numbers;       // yielded on average
};
WordYield wordYield(unsigned k, uint64_t product);
