// The test hook of the classic figures: one batch drawn from a seed.
#include "generator/strength/classic_figures.h"
#include "generator/strength/seed_draw.h"

#include <cstring>

using classic_seeds::SeedDraw;

namespace {
constexpr std::size_t kSlots = 8; // the lines of a batch
} // namespace

void drawClassicBatch(const PasswordProfile& profile, uint16_t seed,
                      platform::SecretText lines[8]) {
    const ProfileInUse inUse(profile);
    const SeedDraw draw;
    const bool eachItsOwn = profile.reseedPolicy == 2 || profile.reseedPolicy == 3;
    uint32_t state = seed;
    std::array<char, kSlotSize> text{};
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (eachItsOwn) {
            state = static_cast<uint16_t>(seed + i);
        }
        draw.password(state, text.data());
        lines[i] =
            platform::SecretText(std::string_view(text.data(), strnlen(text.data(), kSlotSize)));
    }
    platform::wipe(text.data(), text.size());
}
