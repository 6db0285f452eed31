#pragma once
// Passwords of one fixed sequence of pools drawn by the system's random generator, one after
// the other: position i of a password draws from pool i. A 64-bit word serves the positions that
// follow one another, across the end of a password, by the batched method of Brackett-Rozinsky
// and Lemire with mixed bounds: for pools of sizes n1 ... nk a word x gives the digits of
// floor(x * n1 * ... * nk / 2^64) in that mixed base, found by k multiplications, and it is
// drawn again when the low 64 bits of the product fall below 2^64 mod (n1 * ... * nk), so every
// outcome has the same number of words behind it. How many positions a word serves is chosen for
// each position it can start at, so that a word yields the most characters on average.
#include "generator/rules/password_rules.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class SystemPasswordStream {
  public:
    // A source of words one at a time, for a test; without one the stream takes the system's
    // words in blocks.
    using WordSource = uint64_t (*)();

    // pools: the characters of each position (1 to 25 positions, each pool 1 to 255
    // characters).
    explicit SystemPasswordStream(const std::vector<std::string>& pools,
                                  WordSource words = nullptr);
    SystemPasswordStream(const SystemPasswordStream&) = delete;
    SystemPasswordStream& operator=(const SystemPasswordStream&) = delete;
    ~SystemPasswordStream(); // wipes every password it holds

    // The next password as a slot holds it: its characters, then zeros up to kSlotSize. Valid
    // until the next call.
    const char* next() {
        if (taken_ == ready_) [[unlikely]] {
            refill();
        }
        return records_.data() + kSlotSize * taken_++;
    }
    // Wipes the passwords handed out so far, which their callers hold by now.
    void wipeHandedOut() {
        std::memset(records_.data() + kSlotSize * wiped_, 0, kSlotSize * (taken_ - wiped_));
        wiped_ = taken_;
    }
    std::size_t length() const { return length_; }
    // How many positions a word starting at `position` serves.
    unsigned perWord(std::size_t position) const { return starts_.at(position).count; }

  private:
    void refill();

    // The characters of a digit: a pair of neighbouring positions' two, or a position's one
    // twice.
    using Faces = std::array<char, 2>;
    // One multiplication of a word: its bound (one position's, or the product of two
    // neighbours'), where the faces of its digits start, and where in the records its two
    // characters go, from the start of the password the word starts in (the same place twice
    // for one position).
    struct Step {
        uint32_t bound;
        uint32_t faces;
        uint32_t first;
        uint32_t second;
    };
    // What a word starting at one position of a password does.
    struct Start {
        unsigned count = 0;       // the positions it serves
        uint64_t rejectBelow = 0; // 2^64 mod the product of their bounds
        uint32_t firstStep = 0;   // its steps in steps_
        uint32_t steps = 0;
        uint32_t advance = 0; // the bytes from its password's record to the next word's
        uint32_t next = 0;    // the position the next word starts at
    };

    // What splitting a word reads, and where the next word goes.
    struct Tables {
        const Step* steps;
        const Start* starts;
        const Faces* faces;
        uint32_t stepsPerWord;
    };
    struct Cursor {
        char* base;     // the record of the password the word starts in
        uint32_t start; // and its position there
    };
    static Cursor drawWord(const Tables& tables, Cursor at, uint64_t x);

    WordSource words_ = nullptr;
    std::size_t length_ = 0;
    std::vector<Faces> faces_;  // for each position, its pool's and its pairs with the next's
    std::vector<Step> steps_;   // the steps of each start, one start after another
    uint32_t stepsPerWord_ = 0; // the steps of every start
    std::vector<Start> starts_; // for each position of a password
    std::vector<char> records_; // the passwords drawn, kSlotSize bytes each
    std::size_t target_ = 0;    // how many passwords a refill draws at least
    std::size_t taken_ = 0;     // the passwords handed out
    std::size_t wiped_ = 0;     // of them, those wiped since
    std::size_t ready_ = 0;     // the passwords drawn whole
    uint32_t start_ = 0;        // the position of that password the next word starts at
};
