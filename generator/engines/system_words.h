#pragma once
// The system random generator's output as 64-bit words, read 65,536 bytes at a time so that a
// batch costs few calls. A caller takes a block of words and wipes it once it has used them.
#include <cstddef>
#include <cstdint>

// The next count words (count at most 8192), never handed out before.
uint64_t* takeSystemWords(std::size_t count);

// Products of a word and bounds, and the word range itself, in 128 bits.
__extension__ typedef unsigned __int128 WordProduct;
constexpr WordProduct kWordRange = WordProduct{1} << 64;

// x * m as its high word, the next digit, and its low word, what is left of x.
struct Split {
    uint64_t digit;
    uint64_t rest;
};
[[gnu::always_inline]] inline Split split(uint64_t x, uint64_t m) {
#if defined(__x86_64__)
    // One instruction, kept in registers: the compiler's 128-bit product goes through memory in
    // a loop that stores bytes.
    uint64_t digit;
    uint64_t rest;
    __asm__("mulq %3" : "=a"(rest), "=d"(digit) : "a"(x), "rm"(m) : "cc");
    return {digit, rest};
#else
    const WordProduct product = WordProduct{x} * m;
    return {static_cast<uint64_t>(product >> 64), static_cast<uint64_t>(product)};
#endif
}

// A word that gives k numbers whose bounds multiply to product (below 2^64) is refused when the
// low 64 bits of x * product fall below 2^64 mod product, so it yields k * (1 - (2^64 mod
// product) / 2^64) numbers on average.
struct WordYield {
    uint64_t rejectBelow; // 2^64 mod product
    double numbers;       // yielded on average
};
WordYield wordYield(unsigned k, uint64_t product);
