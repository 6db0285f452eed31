#include "generator/rules/pool_plan.h"

#include "generator/rules/drawing_pool.h"
#include "generator/rules/pool_filters.h"

#include <algorithm>
#include <cstring>

namespace {
void prepareClassRules(ClassRules& rules, char classLetter) {
    if (classLetter == 'X') {
        // A length from 1 to passwordLength; a bound below 1 always gives 1, as the classic
        // arithmetic does.
        rules.pool.clear();
        rules.bound = passwordProfile.passwordLength;
        rules.size = std::max<int32_t>(rules.bound, 1);
        rules.first = 1;
    } else {
        // The pool a batch draws from is taken here, once per profile and filter setting.
        rules.pool = drawingPool(classLetter);
        if (rules.pool.empty()) {
            rules.pool.push_back('\0'); // never from the default pools; a zero ends the password
        }
        rules.size = static_cast<int32_t>(rules.pool.size());
        rules.bound = rules.size;
        rules.first = 0;
    }
    for (int ch = 0; ch < 256; ++ch) {
        rules.underRule[static_cast<std::size_t>(ch)] =
            static_cast<uint8_t>(subjectToUniqueness(static_cast<char>(ch), classLetter));
    }
    const auto under = [&](char ch) { return rules.underUniqueness(ch); };
    rules.cover = RuleCover::none;
    if (!rules.pool.empty() && std::all_of(rules.pool.begin(), rules.pool.end(), under)) {
        rules.cover = RuleCover::whole;
    } else if (std::any_of(rules.pool.begin(), rules.pool.end(), under)) {
        rules.cover = RuleCover::some;
    }
    rules.prepared = true;
}
} // namespace

const ClassRules& PoolPlan::classRules(char classLetter) {
    ClassRules& rules = classes_[classIndex(classLetter)];
    if (!rules.prepared) {
        prepareClassRules(rules, classLetter);
    }
    return rules;
}

void PoolPlan::makePositions() {
    const PasswordProfile& p = passwordProfile;
    const bool mask = p.createMethod != 1 && p.createMethod != 2;
    const std::size_t length = mask ? profileTextView(p.passwordMask).size() : positions_.size();
    positions_.fill(static_cast<uint8_t>(classIndex('Y')));
    for (std::size_t j = 0; j < length; ++j) {
        const char letter = mask ? drawingLetter(p.passwordMask[j]) : 'Y';
        classRules(letter);
        positions_[j] = static_cast<uint8_t>(classIndex(letter));
    }
    classRules('Y');  // the positions past a mask
    fixedLength_ = 0; // createMethod 1 draws each password's length
    if (p.createMethod == 2) {
        fixedLength_ = std::clamp<int32_t>(p.passwordLength, 0, kMaxPasswordLength);
    } else if (mask) {
        fixedLength_ = std::min<int32_t>(static_cast<int32_t>(length), kMaxPasswordLength);
    }
    positionsMade_ = true;
}

void PoolPlan::forget() {
    for (ClassRules& rules : classes_) {
        rules.prepared = false;
    }
    positionsMade_ = false;
    anyRule_ = anyUniquenessRule(passwordProfile);
    ++generation_;
}

namespace {
PoolPlan plan;
// The bytes of the profile the plan was made for. Equal bytes are an equal profile; a
// difference only in padding merely prepares the draws once more.
std::array<unsigned char, sizeof(PasswordProfile)> madeFor{};
bool made = false;
uint32_t madeForFilters = 0; // and the pool filters' generation
} // namespace

PoolPlan& currentPoolPlan() {
    if (std::memcmp(madeFor.data(), &passwordProfile, sizeof passwordProfile) != 0 || !made ||
        madeForFilters != poolFilterGeneration()) [[unlikely]] {
        std::memcpy(madeFor.data(), &passwordProfile, sizeof passwordProfile);
        madeForFilters = poolFilterGeneration();
        made = true;
        plan.forget();
    }
    return plan;
}
