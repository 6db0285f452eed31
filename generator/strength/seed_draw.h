#pragma once
// The classic generator's batches drawn from a seed, as generation draws them, for counting
// them over all seeds (classic_figures.cpp) and for the tests' look at one batch.
#include "generator/engines/classic_draws.h"
#include "generator/engines/drawing_list.h"
#include "generator/rules/drawing_pool.h"
#include "generator/rules/password_rules.h"
#include "generator/strength/pool_groups.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace classic_seeds {

// A class as the classic generator draws from it: the character of each generator value, and
// which characters fall under its uniqueness rule.
struct ClassTable {
    std::array<char, kGeneratorValues> character{};
    std::bitset<256> underRule;
    std::string pool;
};

// The batches of the current profile as the classic generator draws them.
class SeedDraw {
  public:
    SeedDraw() {
        const PasswordProfile& p = passwordProfile;
        const PasswordShape shape = passwordShape();
        randomLength_ = p.createMethod == 1;
        lengthBound_ = p.passwordLength;
        length_ = shape.letters.size();
        unique_ = p.uniqueAll == 1 || p.uniqueConsonants == 1 || p.uniqueVowels == 1 ||
                  p.uniqueDigits == 1 || p.uniqueOther == 1;
        for (std::size_t j = 0; j < length_; ++j) {
            positions_[j] = &table(shape.letters[j]);
        }
    }

    std::size_t longest() const { return length_; }

    // One password from the state on, into out (zeros after it); the state moves on by every
    // value drawn.
    void password(uint32_t& state, char* out) const {
        std::size_t length = length_;
        if (randomLength_) {
            state = stepState(state);
            length = static_cast<std::size_t>(
                std::min<int32_t>(scaleToRange(valueOf(state), lengthBound_), kMaxPasswordLength));
        }
        std::bitset<256> taken;
        for (std::size_t j = 0; j < length; ++j) {
            const ClassTable& t = *positions_[j];
            state = stepState(state);
            char ch = t.character[static_cast<std::size_t>(valueOf(state))];
            if (unique_) {
                // Drawn again while it repeats a character under the rule; after 64 refusals
                // a pool left without an acceptable character keeps the repeat.
                for (int attempts = 0; t.underRule[byte(ch)] && taken[byte(ch)]; ++attempts) {
                    if (attempts == 64 && !someAcceptable(t, taken)) {
                        break;
                    }
                    state = stepState(state);
                    ch = t.character[static_cast<std::size_t>(valueOf(state))];
                }
                taken.set(byte(ch));
            }
            out[j] = ch;
        }
        std::fill(out + length, out + kSlotSize, '\0');
    }

  private:
    static std::size_t byte(char ch) { return static_cast<unsigned char>(ch); }

    static bool someAcceptable(const ClassTable& t, const std::bitset<256>& taken) {
        return std::any_of(t.pool.begin(), t.pool.end(),
                           [&](char ch) { return !t.underRule[byte(ch)] || !taken[byte(ch)]; });
    }

    ClassTable& table(char letter) {
        for (auto& [l, t] : tables_) {
            if (l == letter) {
                return *t;
            }
        }
        auto t = std::make_unique<ClassTable>();
        t->pool = drawingPool(letter);
        const auto n = static_cast<int32_t>(t->pool.size());
        for (int32_t r = 0; r < kGeneratorValues; ++r) {
            // An empty pool gives its terminating zero, which ends the password.
            t->character[static_cast<std::size_t>(r)] =
                n == 0 ? '\0'
                       : t->pool[static_cast<std::size_t>(scaleToRange(static_cast<int16_t>(r), n) -
                                                          1)];
        }
        for (const char ch : t->pool) {
            t->underRule[byte(ch)] = subjectToUniqueness(ch, letter) == 1;
        }
        tables_.emplace_back(letter, std::move(t));
        return *tables_.back().second;
    }

    bool randomLength_ = false;
    int32_t lengthBound_ = 0;
    std::size_t length_ = 0;
    bool unique_ = false;
    std::array<const ClassTable*, kMaxPasswordLength> positions_{};
    std::vector<std::pair<char, std::unique_ptr<ClassTable>>> tables_;
};

} // namespace classic_seeds
