#pragma once
// Passwords of one fixed sequence of pools drawn by the system's random generator, one after
// the other: position i of a password draws from pool i. A 64-bit word serves the positions that
// follow one another, across the end of a password, by the batched method of Brackett-Rozinsky
// and Lemire with mixed bounds: for pools of sizes n1 ... nk a word x gives the digits of
// floor(x * n1 * ... * nk / 2^64) in that mixed base, found by k multiplications, and it is
// drawn again when the low 64 bits of the product fall below 2^64 mod (n1 * ... * nk), so every
// outcome has the same number of words behind it. How many positions a word serves is chosen for
// each position it can start at, so that a word yields the most characters on average.
#include "generator/password_batch.h"

#include <cstdint>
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
    ~SystemPasswordStream(); // wipes the passwords drawn and not handed out

    // The next password as a slot holds it: its characters, then zeros up to kSlotSize. Valid
    // until the next call.
    const char* next() {
        if (taken_ == ready_) [[unlikely]] {
            refill();
        }
        return records_.data() + kSlotSize * taken_++;
    }
    std::size_t length() const { return length_; }
    // How many positions a word starting at `position` serves.
    unsigned perWord(std::size_t position) const { return starts_.at(position).count; }

  private:
    void refill();
    void wipe();

    // A position as a word reaches it, counted from the position the word starts at in the
    // first password: its bound, where its pool's characters start, and where in the records
    // its character goes, from the start of that first password.
    struct Position {
        uint64_t bound;
        uint32_t face;
        uint32_t at;
    };
    // What a word starting at one position of a password does.
    struct Start {
        unsigned count = 0;       // the positions it serves
        uint64_t rejectBelow = 0; // 2^64 mod the product of their bounds
        uint32_t advance = 0;     // the bytes from its password's record to the next word's
        uint32_t next = 0;        // the position the next word starts at
    };

    WordSource words_ = nullptr;
    std::size_t length_ = 0;
    std::string faces_;              // the pools one after the other
    std::vector<Position> sequence_; // the positions of length_ + kMostPerWord passwords' worth
    std::vector<Start> starts_;      // for each position of a password
    std::vector<char> records_;      // the passwords drawn, kSlotSize bytes each
    std::size_t target_ = 0;         // how many passwords a refill draws at least
    std::size_t taken_ = 0;          // the passwords handed out
    std::size_t ready_ = 0;          // the passwords drawn whole
    uint32_t start_ = 0;             // the position of that password the next word starts at
};
