/*
 * Holds the on/off setting of the look-alike filter and reports it to the pool filters only when
 * it really flips.
 */
#include "generator/rules/look_alikes.h"

#include "generator/rules/pool_filters.h"

namespace {
bool leavingOut = false;
} // namespace

void leaveOutLookAlikes(bool leaveOut) {
    if (leaveOut != leavingOut) {
        leavingOut = leaveOut;
        poolFiltersChanged();
    }
}

bool lookAlikesLeftOut() {
    return leavingOut;
}

bool isLookAlike(char ch) {
    return kLookAlikeCharacters.find(ch) != std::string_view::npos;
}
