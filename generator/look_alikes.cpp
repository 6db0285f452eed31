#include "generator/look_alikes.h"

#include "generator/excluded_characters.h"
#include "generator/password_batch.h"
#include "generator/password_profile.h"

#include <algorithm>

namespace {
bool leavingOut = false;

bool isLookAlike(char ch) {
    return kLookAlikeCharacters.find(ch) != std::string_view::npos;
}
} // namespace

void leaveOutLookAlikes(bool leaveOut) {
    leavingOut = leaveOut;
}

bool lookAlikesLeftOut() {
    return leavingOut;
}

std::string drawingPool(char letter) {
    // The characters asked to be left out never come back; the look-alikes come back where
    // leaving them out would spoil the pool.
    std::string pool = withoutExcluded(classPool(letter));
    if (!leavingOut) {
        return pool;
    }
    std::string kept;
    std::copy_if(pool.begin(), pool.end(), std::back_inserter(kept),
                 [](char ch) { return !isLookAlike(ch); });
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
