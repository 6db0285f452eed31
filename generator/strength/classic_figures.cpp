#include "generator/strength/classic_figures.h"
#include "generator/strength/seed_draw.h"

#include "generator/engines/classic_draws.h"
#include "generator/engines/drawing_list.h"
#include "generator/rules/drawing_pool.h"
#include "generator/rules/password_rules.h"
#include "generator/rules/pool_filters.h"
#include "generator/strength/pool_groups.h"
#include "platform/secret_memory.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {
using classic_seeds::SeedDraw;
constexpr uint32_t kSeeds = 65536;
constexpr std::size_t kSlots = 8; // the lines of a batch

// A line's distribution over the seeds, from its passwords packed into W words each (the bytes
// up to the first zero): its entropy and its most likely password.
template <std::size_t W> ClassicFigures lineFigures(platform::SecretVector<uint64_t>& packed) {
    auto* keys = reinterpret_cast<std::array<uint64_t, W>*>(packed.data());
    std::sort(keys, keys + kSeeds);
    double sumCountLog = 0.0; // the sum of c log2 c over the passwords' counts c
    uint32_t most = 0;
    for (uint32_t i = 0; i < kSeeds;) {
        uint32_t end = i + 1;
        while (end < kSeeds && keys[end] == keys[i]) {
            ++end;
        }
        const uint32_t count = end - i;
        sumCountLog += count * std::log2(static_cast<double>(count));
        most = std::max(most, count);
        i = end;
    }
    return {16.0 - sumCountLog / kSeeds, 16.0 - std::log2(static_cast<double>(most))};
}

template <std::size_t W> ClassicFigures figures(const SeedDraw& draw, std::size_t lines) {
    // The state of every seed where its next line starts.
    std::vector<uint32_t> states(kSeeds);
    for (uint32_t s = 0; s < kSeeds; ++s) {
        states[s] = s;
    }
    platform::SecretVector<uint64_t> packed(static_cast<std::size_t>(kSeeds) * W);
    std::array<char, 8 * W + kSlotSize> text{};
    ClassicFigures weakest{16.0, 16.0};
    for (std::size_t line = 0; line < lines; ++line) {
        for (uint32_t s = 0; s < kSeeds; ++s) {
            draw.password(states[s], text.data());
            const std::size_t shown = strnlen(text.data(), 8 * W);
            std::memset(text.data() + shown, 0, 8 * W - shown);
            std::memcpy(packed.data() + static_cast<std::size_t>(s) * W, text.data(), 8 * W);
        }
        const ClassicFigures f = lineFigures<W>(packed);
        weakest.shannonBits = std::min(weakest.shannonBits, f.shannonBits);
        weakest.mostLikelyBits = std::min(weakest.mostLikelyBits, f.mostLikelyBits);
    }
    platform::wipe(text.data(), text.size());
    return weakest;
}

// Everything the figures depend on: the profile's fields and the pool filters' setting.
std::string figuresKey(const PasswordProfile& p) {
    std::string key;
    for (const int32_t n :
         {int32_t{p.passwordLength}, int32_t{p.separateCase}, int32_t{p.uniqueAll},
          int32_t{p.uniqueConsonants}, int32_t{p.uniqueVowels}, int32_t{p.uniqueDigits},
          int32_t{p.uniqueOther}, int32_t{p.createMethod}, int32_t{p.reseedPolicy},
          static_cast<int32_t>(poolFilterGeneration())}) {
        key += std::to_string(n) + ',';
    }
    for (const std::string_view text :
         {profileTextView(p.validChars), profileTextView(p.passwordMask),
          profileTextView(p.consonants), profileTextView(p.vowels), profileTextView(p.digits),
          profileTextView(p.otherChars)}) {
        key += std::to_string(text.size()) + ':';
        key += text;
    }
    return key;
}

ClassicFigures countFigures(const PasswordProfile& profile) {
    const ProfileInUse inUse(profile);
    const SeedDraw draw;
    const std::size_t lines = profile.reseedPolicy == 2 ? 1 : kSlots;
    ClassicFigures f;
    switch ((draw.longest() + 7) / 8) {
    case 0:
    case 1:
        f = figures<1>(draw, lines);
        break;
    case 2:
        f = figures<2>(draw, lines);
        break;
    case 3:
        f = figures<3>(draw, lines);
        break;
    default:
        f = figures<4>(draw, lines);
        break;
    }
    // A rounding below zero would print "-0.00".
    return {std::max(f.shannonBits, 0.0), std::max(f.mostLikelyBits, 0.0)};
}
} // namespace

// The last profile's figures are kept: the strength report and the figures asked for one at a
// time count the 65,536 batches once.
ClassicFigures classicFigures(const PasswordProfile& profile) {
    static std::string lastKey;
    static ClassicFigures last;
    std::string key = figuresKey(profile);
    if (key != lastKey) {
        last = countFigures(profile);
        lastKey = std::move(key);
    }
    return last;
}
