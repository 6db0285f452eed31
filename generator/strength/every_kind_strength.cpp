#include "generator/strength/every_kind_strength.h"

#include "generator/rules/character_kinds.h"
#include "generator/rules/drawing_pool.h"
#include "generator/rules/password_profile.h"
#include "generator/rules/password_rules.h"
#include "generator/strength/password_space.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>

namespace {
constexpr std::size_t kKinds = 4;

// What the characters of the kinds in a set offer, for one term of the inclusion and exclusion.
struct KindsOffer {
    uint32_t characters = 0; // different characters
    uint32_t places = 0;     // places in the pool: a character written twice counts twice
    double placesLogSum = 0; // the sum of w log2 w over the characters, w their places
};

struct PoolKinds {
    std::array<uint32_t, 256> places{};
    CharacterKinds kinds = 0;
    std::size_t length = 0;
    bool unique = false;
};

PoolKinds poolKinds() {
    PoolKinds p;
    const std::string pool = drawingPool('Y');
    for (const char ch : pool) {
        ++p.places[static_cast<unsigned char>(ch)];
    }
    p.kinds = kindsOf(pool);
    p.length = static_cast<std::size_t>(
        std::clamp<int32_t>(passwordProfile.passwordLength, 0, kMaxPasswordLength));
    // Under fixed lengths only the whole-password rule counts; the rules allow it only for
    // pools that hold no character twice, each character of them under it.
    p.unique = passwordProfile.uniqueAll == 1;
    return p;
}

KindsOffer offerOf(const PoolKinds& p, CharacterKinds kinds) {
    KindsOffer offer;
    for (int b = 1; b < 256; ++b) {
        const uint32_t w = p.places[static_cast<std::size_t>(b)];
        if (w == 0 || (kindOf(static_cast<char>(b)) & kinds) == 0) {
            continue;
        }
        ++offer.characters;
        offer.places += w;
        offer.placesLogSum += w * std::log2(static_cast<double>(w));
    }
    return offer;
}

// The strings of the length over m characters: m^length, or under the rule m (m - 1) ...
// (m - length + 1).
PasswordCount strings(uint32_t m, std::size_t length, bool unique) {
    PasswordCount count(1);
    for (std::size_t i = 0; i < length; ++i) {
        const uint32_t factor = unique ? (m > i ? m - static_cast<uint32_t>(i) : 0) : m;
        count *= factor;
    }
    return count;
}

// Sums f over the sets of kinds within `all` with the signs of inclusion and exclusion: + for
// all of them, - for each set that lacks one kind, + for each that lacks two, and so on.
template <typename Term, typename Sum>
void includeAndExclude(CharacterKinds all, Sum& plus, Sum& minus, Term term) {
    for (unsigned subset = all;; subset = (subset - 1) & all) {
        const bool even = std::popcount(all ^ subset) % 2 == 0;
        term(static_cast<CharacterKinds>(subset), even ? plus : minus);
        if (subset == 0) {
            break;
        }
    }
}
} // namespace

EveryKindFigures everyKindFigures(RandomSource source) {
    const PoolKinds p = poolKinds();
    const double length = static_cast<double>(p.length);
    // The passwords that hold every kind: all strings, less those that lack a kind, and so on.
    PasswordCount spacePlus;
    PasswordCount spaceMinus;
    includeAndExclude(p.kinds, spacePlus, spaceMinus,
                      [&](CharacterKinds kinds, PasswordCount& sum) {
                          sum += strings(offerOf(p, kinds).characters, p.length, p.unique);
                      });
    PasswordCount space = spacePlus;
    space -= spaceMinus;
    EveryKindFigures figures;
    figures.spaceBits = space.log2();

    const KindsOffer whole = offerOf(p, p.kinds);
    if (p.unique || whole.places == whole.characters) {
        // Every kept password is as likely as the next.
        figures.generatorBits = figures.mostLikelyBits = figures.spaceBits;
    } else {
        // A password's weight is the product of its characters' places; the kept passwords
        // weigh Z in all, and one of weight q has the chance q / Z.
        PasswordCount weightPlus;
        PasswordCount weightMinus;
        includeAndExclude(p.kinds, weightPlus, weightMinus,
                          [&](CharacterKinds kinds, PasswordCount& sum) {
                              sum += strings(offerOf(p, kinds).places, p.length, false);
                          });
        PasswordCount weights = weightPlus;
        weights -= weightMinus;
        const double log2Z = weights.log2();
        const double total = whole.places;
        // The sum of q log2 q over the kept passwords, over W^length: over the strings of a
        // set of kinds of T places it is length (T / W)^(length - 1) times the set's sum of
        // w log2 w over W.
        double plus = 0;
        double minus = 0;
        includeAndExclude(p.kinds, plus, minus, [&](CharacterKinds kinds, double& sum) {
            const KindsOffer offer = offerOf(p, kinds);
            sum += length * std::pow(offer.places / total, length - 1) * offer.placesLogSum / total;
        });
        const double keptShare = std::exp2(log2Z - length * std::log2(total));
        figures.generatorBits = log2Z - (plus - minus) / keptShare;
        // The likeliest kept password: the heaviest character of each kind, and the heaviest
        // of all in every other place.
        double heaviestLog = 0;
        uint32_t heaviest = 0;
        CharacterKinds heaviestKind = 0;
        std::array<uint32_t, kKinds> kindHeaviest{};
        for (int b = 1; b < 256; ++b) {
            const uint32_t w = p.places[static_cast<std::size_t>(b)];
            const CharacterKinds kind = kindOf(static_cast<char>(b));
            uint32_t& h = kindHeaviest[static_cast<std::size_t>(std::countr_zero(kind))];
            h = std::max(h, w);
            if (w > heaviest) {
                heaviest = w;
                heaviestKind = kind;
            }
        }
        heaviestLog = (length - kindCount(p.kinds) + 1) * std::log2(static_cast<double>(heaviest));
        for (std::size_t k = 0; k < kKinds; ++k) {
            const auto kind = static_cast<CharacterKinds>(1u << k);
            if ((p.kinds & kind) != 0 && kind != heaviestKind) {
                heaviestLog += std::log2(static_cast<double>(kindHeaviest[k]));
            }
        }
        figures.mostLikelyBits = log2Z - heaviestLog;
    }
    if (source == RandomSource::classic) {
        // One of 65,536 sequences, whatever is kept of them.
        figures.generatorBits = std::min(16.0, figures.generatorBits);
        figures.mostLikelyBits = std::min(16.0, figures.mostLikelyBits);
    }
    return figures;
}
