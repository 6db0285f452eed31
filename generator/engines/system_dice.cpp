#include "generator/engines/system_dice.h"

#include "generator/engines/system_words.h"

#include <algorithm>
#include <cstring>

SystemDice::SystemDice(uint32_t bound, WordSource words) : words_(words), bound_(bound) {
    if (bound_ <= 1) {
        return;
    }
    // Of each k with bound^k below 2^64, the best gives the most numbers per word on average.
    double bestYield = 0;
    WordProduct product = 1;
    for (unsigned k = 1; 2 * k <= rolls_.size() && product * bound_ < kWordRange; ++k) {
        product *= bound_;
        const WordYield yield = wordYield(k, static_cast<uint64_t>(product));
        if (yield.numbers > bestYield) {
            bestYield = yield.numbers;
            perWord_ = k;
            rejectBelow_ = yield.rejectBelow;
        }
    }
    if (bound_ <= kPairedBounds) {
        square_ = bound_ * bound_;
        pairs_.resize(static_cast<std::size_t>(square_));
        for (uint32_t p = 0; p < square_; ++p) {
            pairs_[p] = {p % bound, p / bound};
        }
    }
}

SystemDice::SystemDice(std::vector<uint32_t> faces, WordSource words)
    : SystemDice(static_cast<uint32_t>(faces.size()), words) {
    faces_ = std::move(faces);
    for (Pair& pair : pairs_) {
        pair = {faces_[pair[0]], faces_[pair[1]]};
    }
}

void SystemDice::refill() {
    if (perWord_ == 0) { // a bound of 0 or 1
        rolls_.fill(faces_.empty() ? 0 : faces_[0]);
        left_ = static_cast<unsigned>(rolls_.size());
        return;
    }
    if (square_ != 0) {
        rollWords<false, true>(); // the pairs hold the faces
    } else if (faces_.empty()) {
        rollWords<false, false>();
    } else {
        rollWords<true, false>();
    }
}

// Splits as many words as the rolls hold (one at a time from a scripted source), each into its
// numbers above those of the words before, the most significant on top; a refused word's
// numbers are overwritten by the next word's.
template <bool kFaces, bool kPaired> void SystemDice::rollWords() {
    const unsigned k = perWord_;
    // Copied out of the members, which the stores into the rolls might change as far as the
    // compiler can tell.
    const Pair* const pairs = pairs_.data();
    const uint64_t square = square_;
    const uint64_t bound = bound_;
    const uint64_t rejectBelow = rejectBelow_;
    const uint32_t* const faces = faces_.data();
    // The k numbers of x from out on; where the next word's go: above them, or over them when
    // x is refused.
    const auto splitWord = [=](uint64_t x, uint32_t* const out) {
        uint32_t* digits = out + k;
        if constexpr (kPaired) {
            // Two digits a multiplication: the product by bound^2 is the products by bound one
            // after the other, with its high word the two digits. An odd digit at the end is
            // the first of the pair (digit, 0).
            for (unsigned i = k / 2; i > 0; --i) {
                const Split s = split(x, square);
                digits -= 2;
                std::memcpy(digits, &pairs[s.digit], sizeof(Pair));
                x = s.rest;
            }
            if (k % 2 != 0) {
                const Split s = split(x, bound);
                *--digits = pairs[s.digit][0];
                x = s.rest;
            }
        } else {
            for (unsigned i = k; i > 0; --i) {
                const Split s = split(x, bound);
                *--digits = kFaces ? faces[s.digit] : static_cast<uint32_t>(s.digit);
                x = s.rest;
            }
        }
        return x >= rejectBelow ? out + k : out;
    };
    uint32_t* const rolls = rolls_.data();
    uint32_t* filled = rolls;
    if (words_ != nullptr) {
        while (filled == rolls) {
            filled = splitWord(words_(), rolls);
        }
    } else {
        const unsigned blockSize = static_cast<unsigned>(rolls_.size()) / k;
        while (filled == rolls) {
            uint64_t* const block = takeSystemWords(blockSize);
            for (const uint64_t* word = block; word != block + blockSize; ++word) {
                filled = splitWord(*word, filled);
            }
            std::fill_n(block, blockSize, 0);
        }
    }
    left_ = static_cast<unsigned>(filled - rolls);
}
