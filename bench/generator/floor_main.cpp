// generator_floor START BATCHES: the floor loop as a program of its own, to time beside
// `tarvelin-gen --clock START --batches BATCHES`.
#include "bench/generator/floor_loop.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: generator_floor START BATCHES\n", stderr);
        return 2;
    }
    const auto start = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const unsigned long batches = std::strtoul(argv[2], nullptr, 10);
    return floor_loop::run(start, batches, stdout) ? 0 : 1;
}
