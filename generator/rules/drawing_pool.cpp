#include "generator/rules/drawing_pool.h"

#include "generator/rules/excluded_characters.h"
#include "generator/rules/look_alikes.h"
#include "generator/rules/password_profile.h"
#include "generator/rules/password_rules.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {
// Whether a filter in force that gives way to a spoilt pool leaves the character out.
bool leftOut(char ch) {
    return lookAlikesLeftOut() && isLookAlike(ch);
}

bool anyFilterInForce() {
    return lookAlikesLeftOut();
}
} // namespace

std::string drawingPool(char letter) {
    // The characters asked to be left out never come back; the look-alikes come back where
    // leaving them out would spoil the pool.
    std::string pool = withoutExcluded(classPool(letter));
    if (!anyFilterInForce()) {
        return pool;
    }
    std::string kept;
    std::copy_if(pool.begin(), pool.end(), std::back_inserter(kept),
                 [](char ch) { return !leftOut(ch); });
    if (kept.empty()) {
        return pool;
    }
    const bool unique = std::any_of(pool.begin(), pool.end(), [letter](char ch) {
        return subjectToUniqueness(ch, letter) == 1;
    });
    if (unique && distinctCharacters(kept) < classPositions(letter)) {
        return pool;
    }
    return kept;
}
