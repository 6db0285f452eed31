#include "generator/system_dice.h"

#include "platform/random_bytes.h"

#include <algorithm>
#include <cstring>

namespace {
__extension__ typedef unsigned __int128 Product;

constexpr Product kWordRange = Product{1} << 64;

// Words of the system's random generator, read 65,536 bytes at a time so that a batch costs few
// calls; a word once used is not left behind.
uint64_t systemWord() {
    static std::array<uint64_t, 8192> words{};
    static std::size_t at = words.size();
    if (at == words.size()) {
        platform::systemRandomBytes(words.data(), sizeof words);
        at = 0;
    }
    const uint64_t word = words[at];
    words[at++] = 0;
    return word;
}
} // namespace

SystemDice::WordSource SystemDice::defaultWords() {
    return systemWord;
}

SystemDice::SystemDice(uint32_t bound, WordSource words) : words_(words), bound_(bound) {
    if (bound_ <= 1) {
        return;
    }
    // Each k with bound^k below 2^64 gives k numbers per accepted word, and a word is accepted
    // with the chance 1 - (2^64 mod bound^k) / 2^64: the best k gives the most numbers per
    // word on average.
    double bestYield = 0;
    Product product = 1;
    for (unsigned k = 1; 2 * k <= rolls_.size() && product * bound_ < kWordRange; ++k) {
        product *= bound_;
        const auto p = static_cast<uint64_t>(product);
        const uint64_t rejectBelow = (0 - p) % p; // 2^64 mod p
        const double yield =
            k * (1.0 - static_cast<double>(rejectBelow) / static_cast<double>(kWordRange));
        if (yield > bestYield) {
            bestYield = yield;
            perWord_ = k;
            rejectBelow_ = rejectBelow;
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

void SystemDice::refill() {
    if (perWord_ == 0) { // a bound of 0 or 1
        rolls_.fill(0);
        left_ = static_cast<unsigned>(rolls_.size());
        return;
    }
    // Two words at a time: their multiplications depend on nothing of each other, so they
    // overlap. The numbers are handed out from the end, so the first word's go on top and
    // each word's first digit last.
    const unsigned k = perWord_;
    uint32_t* const secondRolls = rolls_.data(); // 2k numbers fit: see the constructor
    uint32_t* const firstRolls = rolls_.data() + k;
    // Copied out of the members, which the stores into the rolls might change as far as the
    // compiler can tell.
    const Pair* const pairs = pairs_.data();
    const uint64_t square = square_; // 0 where no pairs serve
    const uint64_t bound = bound_;
    do {
        uint64_t first = words_();
        uint64_t second = words_();
        unsigned i = k;
        // Two digits a multiplication where the table splits them: the product by bound^2 is
        // the products by bound one after the other, with its high word the two digits.
        for (; square != 0 && i >= 2; i -= 2) {
            const Product a = Product{first} * square;
            const Product b = Product{second} * square;
            std::memcpy(firstRolls + i - 2, &pairs[static_cast<std::size_t>(a >> 64)],
                        sizeof(Pair));
            std::memcpy(secondRolls + i - 2, &pairs[static_cast<std::size_t>(b >> 64)],
                        sizeof(Pair));
            first = static_cast<uint64_t>(a);
            second = static_cast<uint64_t>(b);
        }
        while (i-- > 0) {
            const Product a = Product{first} * bound;
            const Product b = Product{second} * bound;
            firstRolls[i] = static_cast<uint32_t>(a >> 64);
            secondRolls[i] = static_cast<uint32_t>(b >> 64);
            first = static_cast<uint64_t>(a);
            second = static_cast<uint64_t>(b);
        }
        const bool firstKept = first >= rejectBelow_;
        const bool secondKept = second >= rejectBelow_;
        if (firstKept && !secondKept) {
            std::copy_n(rolls_.begin() + k, k, rolls_.begin());
        }
        left_ = k * (unsigned{firstKept} + unsigned{secondKept});
    } while (left_ == 0);
}
