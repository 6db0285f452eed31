#include "generator/strength/password_entropy.h"

#include "generator/strength/pool_groups.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {
// Of the passwords drawn so far that hold these characters of each group: their chance, and
// the chance of the likeliest of them.
struct Reach {
    double chance = 0.0;
    double likeliest = 0.0;
};
using Reaches = std::map<Holdings, Reach>;

void add(Reaches& to, const Holdings& held, double chance, double likeliest) {
    Reach& r = to[held];
    r.chance += chance;
    r.likeliest = std::max(r.likeliest, likeliest);
}

// One more position of the class: the reaches after it, and the entropy of its character
// given the password before it, summed over the reaches weighted by their chances.
Reaches step(const PoolGroups& c, const ClassOffer& offer, const Reaches& before, double& entropy) {
    Reaches after;
    for (const auto& [held, reach] : before) {
        // The weight of every character that may be appended, and the sum of w log2 w.
        double weight = offer.freeWeight;
        double weightLog = offer.freeWeightLog;
        for (std::size_t g = 0; g < held.size(); ++g) {
            const uint32_t w = offer.weight[g];
            if (w == 0) {
                continue;
            }
            const auto have = static_cast<uint8_t>(held[g]);
            const uint32_t acceptable = offer.covered[g] ? c.groupSize[g] - have : c.groupSize[g];
            weight += static_cast<double>(acceptable) * w;
            weightLog += static_cast<double>(acceptable) * w * std::log2(static_cast<double>(w));
        }
        if (weight == 0) {
            // Nothing may be appended: the redraws give up and keep the last draw, any place
            // of the pool, and the characters held stay the same.
            const double all = offer.poolWeight;
            entropy += reach.chance * (std::log2(all) - offer.poolWeightLog / all);
            add(after, held, reach.chance, reach.likeliest * offer.maxWeight / all);
            continue;
        }
        entropy += reach.chance * (std::log2(weight) - weightLog / weight);
        // The characters that leave the holdings as they are: free ones, and those held of
        // groups that may repeat here.
        double same = offer.freeWeight;
        uint32_t sameMost = offer.maxFreeWeight;
        for (std::size_t g = 0; g < held.size(); ++g) {
            const uint32_t w = offer.weight[g];
            const auto have = static_cast<uint8_t>(held[g]);
            if (w == 0) {
                continue;
            }
            if (!offer.covered[g] && have > 0) {
                same += static_cast<double>(have) * w;
                sameMost = std::max(sameMost, w);
            }
            if (have < c.groupSize[g]) {
                Holdings more = held;
                more[g] = static_cast<char>(have + 1);
                add(after, more, reach.chance * (c.groupSize[g] - have) * w / weight,
                    reach.likeliest * w / weight);
            }
        }
        if (same > 0) {
            add(after, held, reach.chance * same / weight, reach.likeliest * sameMost / weight);
        }
    }
    return after;
}

double likeliest(const Reaches& reaches) {
    double most = 0.0;
    for (const auto& entry : reaches) {
        most = std::max(most, entry.second.likeliest);
    }
    return most;
}

double nonNegative(double bits) {
    return bits > 0.0 ? bits : 0.0; // never "-0.00"
}
} // namespace

PasswordEntropy passwordEntropy(const PasswordProfile& profile) {
    const ProfileInUse inUse(profile);
    const PasswordShape shape = passwordShape();
    const PoolGroups c = groupPools(shape.letters);
    // The chain rule: the entropy of the length, then, for each length, that of its
    // characters one after the other.
    double entropy = 0.0;
    for (const double chance : shape.lengthChance) {
        entropy -= chance > 0.0 ? chance * std::log2(chance) : 0.0;
    }
    Reaches reaches;
    reaches[Holdings(c.groupSize.size(), '\0')] = Reach{1.0, 1.0};
    double characters = 0.0; // the entropy of the characters of the first j positions
    double most = shape.lengthChance[0];
    for (std::size_t j = 0; j < shape.letters.size(); ++j) {
        reaches = step(c, c.classes[c.classOf[j]], reaches, characters);
        const double chance = shape.lengthChance[j + 1];
        if (chance > 0.0) {
            entropy += chance * characters;
            most = std::max(most, chance * likeliest(reaches));
        }
    }
    return PasswordEntropy{nonNegative(entropy), nonNegative(-std::log2(most))};
}
