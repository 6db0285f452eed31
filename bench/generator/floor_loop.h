#pragma once
// The floor of `tarvelin-gen --clock START --batches N` for the default profile: the same
// generator, the same single-precision step, the same pools, uniqueness redraws and output,
// written as one plain loop with nothing else. Its output is byte for byte the tool's.
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace floor_loop {
inline constexpr std::string_view kConsonants = "BCDFGHJKLMNPQRSTVWXZ";
inline constexpr std::string_view kVowels = "AEIOUY";
inline constexpr std::string_view kOther = "!@#$%&/()=?+-\xA3 <>*,.;:";
inline constexpr std::string_view kDigits = "0123456789";

inline char draw(uint32_t& state, std::string_view pool) {
    state = state * 214013u + 2531011u;
    const auto r = static_cast<int16_t>((state >> 16) & 0x7FFFu);
    const float q = static_cast<float>(r) / 32767.0f;
    const auto n = static_cast<int32_t>(pool.size());
    int32_t k = static_cast<int32_t>(static_cast<double>(n) * static_cast<double>(q)) + 1;
    k = k > n ? n : k;
    return pool[static_cast<std::size_t>(k - 1)];
}

// A consonant or vowel not yet in the password (bit c - 'A' of used).
inline char drawUnique(uint32_t& state, std::string_view pool, uint32_t& used) {
    char c = draw(state, pool);
    while ((used >> (c - 'A')) & 1u) {
        c = draw(state, pool);
    }
    used |= 1u << (c - 'A');
    return c;
}

// Writes the batches to out; false when the stream refused them.
inline bool run(uint32_t tick, unsigned long batches, std::FILE* out) {
    static char buffer[1 << 16];
    std::size_t used = 0;
    uint16_t lastSeed = 0;
    uint32_t state = 1;
    bool written = true;
    for (unsigned long b = 0; b < batches; ++b) {
        auto seed = static_cast<uint16_t>(tick++ & 0xFFFFu);
        while (seed == lastSeed) {
            seed = static_cast<uint16_t>(tick++ & 0xFFFFu);
        }
        lastSeed = seed;
        state = seed;
        if (used > sizeof buffer - 8 * 16) {
            written = std::fwrite(buffer, 1, used, out) == used && written;
            used = 0;
        }
        for (int i = 0; i < 8; ++i) {
            uint32_t letters = 0;
            char* line = buffer + used;
            line[0] = drawUnique(state, kConsonants, letters);
            line[1] = drawUnique(state, kVowels, letters);
            line[2] = drawUnique(state, kConsonants, letters);
            line[3] = drawUnique(state, kVowels, letters);
            line[4] = drawUnique(state, kConsonants, letters);
            const char other = draw(state, kOther);
            std::size_t at = 5;
            if (other == '\xA3') { // the pound sign is two bytes of UTF-8
                line[at++] = '\xC2';
            }
            line[at++] = other;
            line[at++] = draw(state, kDigits);
            line[at++] = '\n';
            used += at;
        }
    }
    written = std::fwrite(buffer, 1, used, out) == used && written;
    return std::fflush(out) == 0 && written;
}
} // namespace floor_loop
