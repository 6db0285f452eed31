#include "generator/engines/classic_draws.h"

#include <algorithm>

namespace {
// Whether the short form gives the classic arithmetic's result for every generator value, by
// bound; found once for each bound, since it depends on nothing else.
enum class Form : uint8_t { unknown, isShort, table };
Form& formOf(int32_t bound) {
    static std::vector<Form> forms(kGeneratorValues, Form::unknown);
    return forms[static_cast<std::size_t>(std::clamp<int32_t>(bound, 0, kGeneratorValues - 1))];
}

// Whether the short form gives scaleToRange's result for every generator value. Both are
// monotone in r (the single-precision quotient too, since division rounds monotonically), so
// they agree everywhere when the classic arithmetic gives the short form's result at both ends
// of each run of values that the short form maps to one result.
bool shortFormHolds(const ClassicDraw& draw, int32_t size, int32_t bound) {
    const uint64_t n = static_cast<uint64_t>(size);
    const uint64_t m = draw.multiplier;
    const auto classic = [bound](int64_t r) {
        return static_cast<uint64_t>(scaleToRange(static_cast<int16_t>(r), bound) - 1);
    };
    for (int64_t r = 0; r < kGeneratorValues;) {
        const uint64_t result = std::min((static_cast<uint64_t>(r) * m) >> 32, n - 1);
        int64_t last = kGeneratorValues - 1;
        if (result + 1 < n) { // the run ends before the first value reaching result + 1
            const uint64_t next = (((result + 1) << 32) + m - 1) / m;
            last = std::min<int64_t>(last, static_cast<int64_t>(next) - 1);
        }
        if (classic(r) != result || classic(last) != result) {
            return false;
        }
        r = last + 1;
    }
    return true;
}

// The picks of a class with results first to first + size - 1: the short form when it gives
// scaleToRange's result for every generator value, else the table of all of them.
void preparePicks(ClassicDraw& draw, const ClassRules& rules) {
    const auto n = static_cast<uint64_t>(rules.size);
    draw.picks.resize(static_cast<std::size_t>(n) + 1);
    for (std::size_t i = 0; i < draw.picks.size(); ++i) {
        draw.picks[i] = static_cast<int16_t>(std::min<uint64_t>(i, n - 1) + rules.first);
    }
    draw.multiplier = ((n << 32) + 32766u) / 32767u;
    Form& form = formOf(rules.bound);
    if (form == Form::unknown) {
        form = shortFormHolds(draw, rules.size, rules.bound) ? Form::isShort : Form::table;
    }
    if (form == Form::table) {
        draw.multiplier = uint64_t{1} << 32;
        draw.picks.resize(kGeneratorValues);
        for (int32_t r = 0; r < kGeneratorValues; ++r) {
            draw.picks[static_cast<std::size_t>(r)] = static_cast<int16_t>(
                scaleToRange(static_cast<int16_t>(r), rules.bound) - 1 + rules.first);
        }
    }
}

} // namespace

void prepareClassicDraw(ClassicDraw& draw, const ClassRules& rules) {
    preparePicks(draw, rules);
    draw.faces.assign(draw.picks.size(), 0);
    if (!rules.pool.empty()) { // a class with a pool counts its picks from 0
        for (std::size_t i = 0; i < draw.picks.size(); ++i) {
            const char ch = rules.pool[static_cast<std::size_t>(draw.picks[i])];
            draw.faces[i] =
                static_cast<uint16_t>(static_cast<uint8_t>(ch) |
                                      (rules.underUniqueness(ch) ? kClassicUnderUniqueness : 0));
        }
    }
    draw.step = {draw.faces.data(), draw.multiplier, &rules};
    draw.prepared = true;
}
