#pragma once
// Uniform numbers below one bound from the system's random generator, several from each 64-bit
// word by the batched method of Brackett-Rozinsky and Lemire ("Batched Ranged Random Integer
// Generation", 2024): a word x gives k numbers as the digits, in base bound, of
// floor(x * bound^k / 2^64), found by k multiplications. The word is drawn again when the low
// 64 bits of x * bound^k fall below 2^64 mod bound^k, so every outcome has the same number of
// words behind it. k is chosen for the bound so that a word yields the most numbers on average.
#include <array>
#include <cstdint>
#include <vector>

class SystemDice {
  public:
    // A source of words one at a time, for a test; without one the die takes the system's
    // words in blocks.
    using WordSource = uint64_t (*)();

    // bound from 1 to 2^32 - 1; 0 and 1 always give 0 and take no words.
    explicit SystemDice(uint32_t bound = 1, WordSource words = nullptr);
    // A die of faces.size() faces: next() gives the face that the number picks,
    // faces[number], found while the word is split rather than at each draw.
    explicit SystemDice(std::vector<uint32_t> faces, WordSource words = nullptr);

    // A number from 0 to bound - 1 (or its face). The numbers of a word come most significant
    // first; a scripted source's words come in the order they were drawn.
    uint32_t next() {
        if (left_ == 0) [[unlikely]] {
            refill();
        }
        return rolls_.data()[--left_]; // left_ never exceeds the numbers rolled: no check
    }
    // How many numbers each accepted word gives.
    unsigned perWord() const { return perWord_; }

  private:
    void refill();
    template <bool kFaces, bool kPaired> void rollWords();

    // Bounds up to this one split the product by bound^2 with a table of bound^2 pairs.
    static constexpr uint64_t kPairedBounds = 32;
    // Two numbers as they lie in the rolls, which are handed out from the end: the less
    // significant digit first.
    using Pair = std::array<uint32_t, 2>;

    WordSource words_;
    uint64_t bound_;
    uint64_t square_ = 0;         // bound^2 where the pairs serve
    std::vector<Pair> pairs_;     // for each p below bound^2: p mod bound, p / bound (their faces)
    std::vector<uint32_t> faces_; // the face of each number; none for a die of plain numbers
    unsigned perWord_ = 0;
    uint64_t rejectBelow_ = 0;          // 2^64 mod bound^perWord
    std::array<uint32_t, 128> rolls_{}; // the numbers of the words last drawn
    unsigned left_ = 0;                 // how many of them are still to be handed out
};
