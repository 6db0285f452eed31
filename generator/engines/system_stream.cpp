#include "generator/engines/system_stream.h"

#include "generator/engines/system_words.h"
#include "platform/secret_wipe.h"

#include <algorithm>
#include <cstring>

namespace {
// A word serves at most this many positions (a pool of one character takes no room in it).
constexpr std::size_t kMostPerWord = 64;
// The words taken from the system at a time, and the passwords a refill draws at least.
constexpr std::size_t kBlock = 8;
constexpr std::size_t kPasswordsARefill = 128;
// Two neighbouring positions are served by one multiplication where their pairs of characters
// are at most this many: a table of them costs little room.
constexpr std::size_t kPairedUpTo = 1024;
} // namespace

SystemPasswordStream::SystemPasswordStream(const std::vector<std::string>& pools, WordSource words)
    : words_(words), length_(pools.size()) {
    const auto boundOf = [&](std::size_t i) { return pools[i % length_].size(); };
    // The faces of each position alone, and of it with the next where their pairs are few.
    std::vector<uint32_t> alone;
    std::vector<uint32_t> paired;
    for (std::size_t j = 0; j < length_; ++j) {
        const std::string& pool = pools[j];
        const std::string& next = pools[(j + 1) % length_];
        alone.push_back(static_cast<uint32_t>(faces_.size()));
        for (const char ch : pool) {
            faces_.push_back({ch, ch});
        }
        paired.push_back(static_cast<uint32_t>(faces_.size()));
        if (pool.size() * next.size() <= kPairedUpTo) {
            for (const char first : pool) {
                for (const char second : next) {
                    faces_.push_back({first, second});
                }
            }
        }
    }
    // Where position i of the sequence (counted from the first password's start) goes in the
    // records.
    const auto at = [&](std::size_t i) {
        return static_cast<uint32_t>(i / length_ * kSlotSize + i % length_);
    };
    // Of each count k of positions whose bounds multiply to less than 2^64, the best gives the
    // most characters per word on average; the word serves them two at a time where it can.
    for (std::size_t start = 0; start < length_; ++start) {
        Start best;
        double bestYield = -1;
        WordProduct product = 1;
        for (unsigned k = 1; k <= kMostPerWord; ++k) {
            product *= boundOf(start + k - 1);
            if (product >= kWordRange) {
                break;
            }
            const WordYield yield = wordYield(k, static_cast<uint64_t>(product));
            if (yield.numbers > bestYield) {
                bestYield = yield.numbers;
                best = {k,
                        yield.rejectBelow,
                        0,
                        0,
                        static_cast<uint32_t>((start + k) / length_ * kSlotSize),
                        static_cast<uint32_t>((start + k) % length_)};
            }
        }
        best.firstStep = static_cast<uint32_t>(steps_.size());
        const std::size_t end = start + best.count;
        for (std::size_t i = start; i < end;) {
            const std::size_t j = i % length_;
            const std::size_t pair = boundOf(i) * boundOf(i + 1);
            if (i + 1 < end && pair <= kPairedUpTo) {
                steps_.push_back({static_cast<uint32_t>(pair), paired[j], at(i), at(i + 1)});
                i += 2;
            } else {
                steps_.push_back({static_cast<uint32_t>(boundOf(i)), alone[j], at(i), at(i)});
                i += 1;
            }
        }
        best.steps = static_cast<uint32_t>(steps_.size()) - best.firstStep;
        starts_.push_back(best);
    }
    // Every word takes as many steps, so that the loop over them ends where the processor
    // expects: a start with fewer ends on steps of bound 1, which leave the word as it is and
    // write a zero over the zero that ends a password's record.
    const uint32_t zero = static_cast<uint32_t>(faces_.size());
    faces_.push_back({'\0', '\0'});
    std::vector<Step> padded;
    for (Start& start : starts_) {
        stepsPerWord_ = std::max(stepsPerWord_, start.steps);
    }
    for (Start& start : starts_) {
        const auto first = steps_.begin() + start.firstStep;
        start.firstStep = static_cast<uint32_t>(padded.size());
        padded.insert(padded.end(), first, first + start.steps);
        padded.resize(padded.size() + (stepsPerWord_ - start.steps),
                      Step{1, zero, kSlotSize - 1, kSlotSize - 1});
        start.steps = stepsPerWord_;
    }
    steps_ = std::move(padded);
    // Room for the passwords of a refill, the words of one more block and the password the
    // last of them reaches into.
    target_ = kPasswordsARefill;
    const std::size_t perBlock = kMostPerWord / length_ + 2;
    records_.assign((target_ + (kBlock + 1) * perBlock) * kSlotSize, '\0');
}

SystemPasswordStream::~SystemPasswordStream() {
    platform::wipeSecret(records_.data(), records_.size());
}

// One word: its digits, most significant first, into the positions from the cursor on, one or
// two a step; the next word's go after them, or over them when the word is refused. Everything
// the steps need is in registers before the first store into the records, which could change
// any of it as far as the compiler can tell.
[[gnu::always_inline]] inline SystemPasswordStream::Cursor
SystemPasswordStream::drawWord(const Tables& tables, Cursor at, uint64_t x) {
    const Start& s = tables.starts[at.start];
    const uint64_t rejectBelow = s.rejectBelow;
    const uint32_t advance = s.advance;
    const uint32_t next = s.next;
    const Step* step = tables.steps + s.firstStep;
    const Faces* const faces = tables.faces;
    char* const base = at.base;
    for (uint32_t i = tables.stepsPerWord; i > 0; --i, ++step) {
        const Split product = split(x, step->bound);
        const Faces& drawn = faces[step->faces + product.digit];
        base[step->first] = drawn[0];
        base[step->second] = drawn[1];
        x = product.rest;
    }
    return x >= rejectBelow ? Cursor{base + advance, next} : at;
}

// The passwords handed out are written over; the one being drawn moves to the front. Only
// positions below the length are ever written, so every record keeps its zeros after them.
void SystemPasswordStream::refill() {
    char* const records = records_.data();
    wipeHandedOut(); // some of them lie past what this refill writes
    std::memmove(records, records + kSlotSize * ready_, kSlotSize);
    // Copied out of the members, which the stores into the records might change as far as
    // the compiler can tell.
    const Tables tables{steps_.data(), starts_.data(), faces_.data(), stepsPerWord_};
    Cursor at{records, start_};
    if (words_ != nullptr) {
        while (at.base == records) {
            at = drawWord(tables, at, words_());
        }
    } else {
        char* const enough = records + kSlotSize * target_;
        while (at.base < enough) {
            uint64_t* const block = takeSystemWords(kBlock);
            for (std::size_t i = 0; i < kBlock; ++i) {
                at = drawWord(tables, at, block[i]);
            }
            std::fill_n(block, kBlock, 0);
        }
    }
    taken_ = 0;
    wiped_ = 0;
    ready_ = static_cast<std::size_t>(at.base - records) / kSlotSize;
    start_ = at.start;
}
