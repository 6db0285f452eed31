/*
 * Reduces the current profile to what the counting and entropy walks step through: a drawing
 * letter for each position, the chance of each length, and the pools' characters sorted into
 * groups. The letters from passwordShape feed groupPools, and both depend on the global
 * passwordProfile, so the same profile must stay in use across the two calls. With groups, a walk
 * need only remember how many characters of each group a password holds, not which ones.
 */
#include "generator/strength/pool_groups.h"

#include "generator/rules/drawing_pool.h"
#include "generator/rules/password_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string_view>
#include <utility>

PasswordShape passwordShape() {
    const PasswordProfile& p = passwordProfile;
    PasswordShape shape;
    if (p.createMethod == 1) {
        // passwordLength below 1 draws length 1; lengths above a slot's 25 are cut to 25.
        const int32_t n = std::max<int32_t>(p.passwordLength, 1);
        const auto longest = static_cast<std::size_t>(std::min<int32_t>(n, kMaxPasswordLength));
        shape.letters.assign(longest, 'Y');
        shape.shortest = 1;
        shape.lengthChance.assign(longest + 1, 1.0 / n);
        shape.lengthChance[0] = 0.0;
        // The longest length also takes the chances of all the lengths cut down to it. With
        // passwordLength 30, lengths 1 to 24 have 1/30 each and length 25 has (30 - 25 + 1) / 30 =
        // 6/30, which sums to 1.
        shape.lengthChance[longest] =
            static_cast<double>(n - static_cast<int32_t>(longest) + 1) / n;
        return shape;
    }
    if (p.createMethod == 2) {
        shape.letters.assign(
            static_cast<std::size_t>(std::clamp<int32_t>(p.passwordLength, 0, kMaxPasswordLength)),
            'Y');
    } else {
        const std::string_view mask = profileTextView(p.passwordMask);
        for (std::size_t j = 0; j < std::min<std::size_t>(mask.size(), kMaxPasswordLength); ++j) {
            shape.letters.push_back(drawingLetter(mask[j]));
        }
    }
    shape.shortest = shape.letters.size();
    // One entry more than there are letters, so back() exists even for an empty shape, where
    // length 0 then gets the chance 1.
    shape.lengthChance.assign(shape.letters.size() + 1, 0.0);
    shape.lengthChance.back() = 1.0;
    return shape;
}

namespace {
// w must be above 0, since 0 times log2(0) is not a number; both callers check this first.
double weightLog(uint32_t w) {
    return w * std::log2(static_cast<double>(w));
}

// Per class: the weight of every byte in its drawing pool.
using Weights = std::array<uint32_t, 256>;
} // namespace

PoolGroups groupPools(const std::vector<char>& positionLetters) {
    PoolGroups c;
    for (const char letter : positionLetters) {
        auto at = std::find(c.letters.begin(), c.letters.end(), letter);
        if (at == c.letters.end()) {
            c.letters.push_back(letter);
            // Fetched again because push_back may move the letters and leave the old iterator
            // invalid.
            at = c.letters.end() - 1;
        }
        c.classOf.push_back(static_cast<std::size_t>(at - c.letters.begin()));
    }
    const std::size_t k = c.letters.size();
    std::vector<Weights> weights(k);
    for (std::size_t i = 0; i < k; ++i) {
        weights[i].fill(0);
        for (const char ch : drawingPool(c.letters[i])) {
            ++weights[i][static_cast<unsigned char>(ch)];
        }
    }
    // For each byte a signature of (weight, covered) over the classes present.
    std::map<std::vector<std::pair<uint32_t, bool>>, std::size_t> groupOf;
    std::vector<std::vector<std::pair<uint32_t, bool>>> signatures;
    c.classes.resize(k);
    // A group gathers at most these 255 bytes, so its count fits the one byte that Holdings gives
    // it.
    for (int b = 1; b < 256; ++b) {
        std::vector<std::pair<uint32_t, bool>> signature(k);
        bool coveredSomewhere = false;
        for (std::size_t i = 0; i < k; ++i) {
            const uint32_t w = weights[i][static_cast<std::size_t>(b)];
            const bool covered =
                w > 0 && subjectToUniqueness(static_cast<char>(b), c.letters[i]) == 1;
            signature[i] = {w, covered};
            coveredSomewhere = coveredSomewhere || covered;
            if (w > 0) {
                ClassOffer& o = c.classes[i];
                ++o.poolSize;
                o.poolWeight += w;
                o.maxWeight = std::max(o.maxWeight, w);
                o.poolWeightLog += weightLog(w);
            }
        }
        // A character is free only if no class covers it. One covered at a single class must be
        // grouped at all of them, because drawing it elsewhere still uses it up for the class with
        // the rule.
        if (!coveredSomewhere) {
            for (std::size_t i = 0; i < k; ++i) {
                if (const uint32_t w = weights[i][static_cast<std::size_t>(b)]; w > 0) {
                    ClassOffer& o = c.classes[i];
                    ++o.free;
                    o.freeWeight += w;
                    o.maxFreeWeight = std::max(o.maxFreeWeight, w);
                    o.freeWeightLog += weightLog(w);
                }
            }
            continue;
        }
        // A known signature keeps its group, a new one takes the next index. If a pool "aab" is
        // the only one and is under a rule, a has (2, true) and b has (1, true), which makes two
        // groups of one character each.
        const auto [at, added] = groupOf.emplace(signature, c.groupSize.size());
        if (added) {
            c.groupSize.push_back(0);
            signatures.push_back(signature);
        }
        ++c.groupSize[at->second];
    }
    // Read from signatures, which keeps the order of groupSize; the map is sorted by signature and
    // would mismatch the indices.
    for (std::size_t i = 0; i < k; ++i) {
        for (const auto& signature : signatures) {
            c.classes[i].weight.push_back(signature[i].first);
            c.classes[i].covered.push_back(signature[i].second);
        }
    }
    return c;
}
