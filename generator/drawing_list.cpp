#include "generator/drawing_list.h"

#include "generator/look_alikes.h"
#include "generator/password_profile.h"
#include "platform/clock.h"

#include <algorithm>
#include <map>
#include <memory>

DrawingList drawingList{};
uint16_t lastSeed = 0;

namespace {
// scaleToRange(r, n) for every r; the tables depend on n alone, so each is made once.
using ScaleTable = std::array<int16_t, kGeneratorValues>;
const ScaleTable& scaleTable(int32_t n) {
    static std::map<int32_t, std::unique_ptr<ScaleTable>> tables;
    std::unique_ptr<ScaleTable>& table = tables[n];
    if (!table) {
        table = std::make_unique<ScaleTable>();
        for (int32_t r = 0; r < kGeneratorValues; ++r) {
            (*table)[static_cast<std::size_t>(r)] =
                static_cast<int16_t>(scaleToRange(static_cast<int16_t>(r), n));
        }
    }
    return *table;
}

// The classic draw of a prepared draw whose outcomes are set, from k, the scaleToRange result
// for each generator value: outcome k - 1.
void completeClassicDraw(PreparedDraw& draw, const ScaleTable& k) {
    const uint64_t n = draw.outcomes.size();
    draw.picks = draw.outcomes;
    draw.picks.push_back(draw.outcomes.back());
    draw.multiplier = ((n << 32) + 32766u) / 32767u;
    for (uint64_t r = 0; r < kGeneratorValues; ++r) {
        const uint64_t i = (r * draw.multiplier) >> 32;
        if (i > n || draw.picks[i] != draw.outcomes[static_cast<std::size_t>(k[r] - 1)]) {
            draw.multiplier = uint64_t{1} << 32;
            draw.picks.resize(kGeneratorValues);
            for (std::size_t v = 0; v < draw.picks.size(); ++v) {
                draw.picks[v] = draw.outcomes[static_cast<std::size_t>(k[v] - 1)];
            }
            return;
        }
    }
}

// A length from 1 to n as the system's generator draws it; n below 1 always gives 1, as the
// classic draw does.
int16_t systemLength(int32_t n) {
    return static_cast<int16_t>(1 + systemIndex(static_cast<uint32_t>(std::max<int32_t>(n, 1))));
}
} // namespace

void setSeed(uint16_t seed) {
    drawingList.state = seed;
}

uint16_t freshSeed() {
    uint16_t seed = static_cast<uint16_t>(GetTickCount() & 0xFFFFu);
    while (seed == lastSeed) {
        seed = static_cast<uint16_t>(GetTickCount() & 0xFFFFu);
    }
    lastSeed = seed;
    return seed;
}

void resetDrawingList() {
    if (drawingSource == RandomSource::classic) {
        setSeed(freshSeed());
    }
}

int32_t scaleToRange(int16_t r, int32_t n) {
    // The quotient is rounded once to single precision; that rounding decides some results
    // (r = 1057 with n = 31 gives 1, not 2). The product with n is exact in double.
    const float q = static_cast<float>(r) / 32767.0f;
    const double p = static_cast<double>(n) * static_cast<double>(q);
    int32_t k = static_cast<int32_t>(p) + 1;
    if (k > n) {
        k = n;
    }
    if (k < 1) {
        k = 1;
    }
    return k;
}

int16_t randomIndex(char classLetter) {
    if (classLetter == 'X') {
        const int32_t n = passwordProfile.passwordLength;
        if (drawingSource == RandomSource::system) {
            return systemLength(n);
        }
        return static_cast<int16_t>(scaleToRange(nextValue(), n));
    }
    const auto n = static_cast<int32_t>(drawingPool(classLetter).size());
    if (drawingSource == RandomSource::system) {
        return static_cast<int16_t>(systemIndex(static_cast<uint32_t>(n)));
    }
    return static_cast<int16_t>(scaleToRange(nextValue(), n) - 1);
}

char* drawCharacter(char classLetter, char buffer[2]) {
    // "X" is the length draw; as a character class (a mask read from a file) it stands for the
    // whole password, so the index always lies inside the pool it is read from.
    const char letter = classLetter == 'X' ? 'Y' : classLetter;
    const int16_t i = randomIndex(letter);
    buffer[0] = drawingPool(letter)[static_cast<std::size_t>(i)];
    buffer[1] = '\0';
    return buffer;
}

void preparePoolDraw(PreparedDraw& draw, std::string_view pool) {
    draw.outcomes.assign(pool.begin(), pool.end());
    completeClassicDraw(draw, scaleTable(static_cast<int32_t>(pool.size())));
}

void prepareLengthDraw(PreparedDraw& draw, int32_t n, uint8_t limit) {
    draw.outcomes.resize(static_cast<std::size_t>(std::max<int32_t>(n, 1)));
    for (std::size_t i = 0; i < draw.outcomes.size(); ++i) {
        draw.outcomes[i] = static_cast<uint8_t>(std::min<std::size_t>(i + 1, limit));
    }
    completeClassicDraw(draw, scaleTable(n));
}
