#include "generator/strength/password_space.h"

#include "generator/strength/pool_groups.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

PasswordCount& PasswordCount::operator+=(const PasswordCount& other) {
    uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        const uint64_t sum = uint64_t{limbs_[i]} + other.limbs_[i] + carry;
        limbs_[i] = static_cast<uint32_t>(sum);
        carry = sum >> 32;
    }
    return *this;
}

PasswordCount& PasswordCount::operator-=(const PasswordCount& other) {
    uint64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        const uint64_t difference = uint64_t{limbs_[i]} - other.limbs_[i] - borrow;
        limbs_[i] = static_cast<uint32_t>(difference);
        borrow = difference >> 63;
    }
    return *this;
}

PasswordCount& PasswordCount::operator*=(uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
        const uint64_t product = uint64_t{limb} * factor + carry;
        limb = static_cast<uint32_t>(product);
        carry = product >> 32;
    }
    return *this;
}

double PasswordCount::log2() const {
    std::size_t top = limbs_.size();
    while (top > 0 && limbs_[top - 1] == 0) {
        --top;
    }
    if (top == 0) {
        return 0.0;
    }
    // The top three limbs hold at least 65 significant bits, more than a double keeps.
    double value = 0.0;
    const std::size_t low = top >= 3 ? top - 3 : 0;
    for (std::size_t i = top; i-- > low;) {
        value = value * 4294967296.0 + limbs_[i];
    }
    return std::log2(value) + 32.0 * static_cast<double>(low);
}

namespace {
using Ways = std::map<Holdings, PasswordCount>;

// The ways after one more position of the class.
Ways step(const PoolGroups& c, const ClassOffer& offer, const Ways& before) {
    Ways after;
    for (const auto& [held, ways] : before) {
        // A character that may be appended: a free one, a group character not yet used, or a
        // used one of a group that may repeat here.
        uint32_t acceptable = offer.free;
        for (std::size_t g = 0; g < held.size(); ++g) {
            if (offer.weight[g] > 0) {
                acceptable += offer.covered[g] ? c.groupSize[g] - static_cast<uint8_t>(held[g])
                                               : c.groupSize[g];
            }
        }
        if (acceptable == 0) {
            // Nothing may be appended: the redraws give up and keep a repeat, any character of
            // the pool, all of them already in the password.
            PasswordCount w = ways;
            w *= offer.poolSize;
            after[held] += w;
            continue;
        }
        PasswordCount same = ways; // the password's set of group characters stays
        same *= offer.free;
        for (std::size_t g = 0; g < held.size(); ++g) {
            const auto have = static_cast<uint8_t>(held[g]);
            if (offer.weight[g] == 0) {
                continue;
            }
            if (!offer.covered[g] && have > 0) {
                PasswordCount repeat = ways;
                repeat *= have;
                same += repeat;
            }
            if (have < c.groupSize[g]) {
                Holdings more = held;
                more[g] = static_cast<char>(have + 1);
                PasswordCount fresh = ways;
                fresh *= c.groupSize[g] - have;
                after[more] += fresh;
            }
        }
        after[held] += same;
    }
    return after;
}

PasswordCount total(const Ways& ways) {
    PasswordCount sum;
    for (const auto& entry : ways) {
        sum += entry.second;
    }
    return sum;
}
} // namespace

PasswordCount countPasswords(const PasswordProfile& profile) {
    const ProfileInUse inUse(profile);
    const PasswordShape shape = passwordShape();
    const PoolGroups c = groupPools(shape.letters);
    Ways ways;
    ways[Holdings(c.groupSize.size(), '\0')] = PasswordCount(1);
    PasswordCount count = shape.shortest == 0 ? PasswordCount(1) : PasswordCount();
    for (std::size_t j = 0; j < shape.letters.size(); ++j) {
        ways = step(c, c.classes[c.classOf[j]], ways);
        if (j + 1 >= shape.shortest) {
            count += total(ways); // passwords of this length
        }
    }
    return count;
}
