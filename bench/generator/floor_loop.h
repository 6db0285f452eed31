#pragma once
// The floor of `tarvelin-gen --clock START --batches N` for the default profile: the same
// generator, the same pools, uniqueness redraws and output, written as one plain loop with
// nothing else. The single-precision step is looked up, not computed: a table for each pool
// size gives the index for each of the 32,768 generator values, made once with the classic
// arithmetic. Its output is byte for byte the tool's.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace floor_loop {
inline constexpr std::string_view kConsonants = "BCDFGHJKLMNPQRSTVWXZ";
inline constexpr std::string_view kVowels = "AEIOUY";
inline constexpr std::string_view kOther = "!@#$%&/()=?+-\xA3 <>*,.;:";
inline constexpr std::string_view kDigits = "0123456789";

// The index that the generator value r gives for each r, for a pool of n characters.
struct IndexTable {
    explicit IndexTable(std::string_view from) : pool(from) {
        const auto n = static_cast<int32_t>(pool.size());
        for (int32_t r = 0; r < 32768; ++r) {
            const float q = static_cast<float>(r) / 32767.0f;
            int32_t k = static_cast<int32_t>(static_cast<double>(n) * static_cast<double>(q)) + 1;
            k = k > n ? n : k;
            index[static_cast<std::size_t>(r)] = static_cast<uint8_t>(k - 1);
        }
    }
    std::string_view pool;
    std::array<uint8_t, 32768> index{};
};

inline char draw(uint32_t& state, const IndexTable& table) {
    state = state * 214013u + 2531011u;
    return table.pool[table.index[(state >> 16) & 0x7FFFu]];
}

// A consonant or vowel not yet in the password (bit c - 'A' of used).
inline char drawUnique(uint32_t& state, const IndexTable& table, uint32_t& used) {
    char c = draw(state, table);
    while ((used >> (c - 'A')) & 1u) {
        c = draw(state, table);
    }
    used |= 1u << (c - 'A');
    return c;
}

// Writes the batches to out; false when the stream refused them.
inline bool run(uint32_t tick, unsigned long batches, std::FILE* out) {
    static const IndexTable consonants(kConsonants);
    static const IndexTable vowels(kVowels);
    static const IndexTable other(kOther);
    static const IndexTable digits(kDigits);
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
            line[0] = drawUnique(state, consonants, letters);
            line[1] = drawUnique(state, vowels, letters);
            line[2] = drawUnique(state, consonants, letters);
            line[3] = drawUnique(state, vowels, letters);
            line[4] = drawUnique(state, consonants, letters);
            const char c = draw(state, other);
            std::size_t at = 5;
            if (c == '\xA3') { // the pound sign is two bytes of UTF-8
                line[at++] = '\xC2';
            }
            line[at++] = c;
            line[at++] = draw(state, digits);
            line[at++] = '\n';
            used += at;
        }
    }
    written = std::fwrite(buffer, 1, used, out) == used && written;
    return std::fflush(out) == 0 && written;
}
} // namespace floor_loop
