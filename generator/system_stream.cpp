#include "generator/system_stream.h"

#include "generator/system_words.h"
#include "platform/secret_wipe.h"

#include <algorithm>
#include <cstring>

namespace {
__extension__ typedef unsigned __int128 Product;

constexpr Product kWordRange = Product{1} << 64;
// A word serves at most this many positions (a pool of one character takes no room in it).
constexpr std::size_t kMostPerWord = 64;
// The words taken from the system at a time, and the passwords a refill draws at least.
constexpr std::size_t kBlock = 8;
constexpr std::size_t kPasswordsARefill = 128;
} // namespace

SystemPasswordStream::SystemPasswordStream(const std::vector<std::string>& pools, WordSource words)
    : words_(words), length_(pools.size()) {
    std::vector<uint32_t> firstFace;
    for (const std::string& pool : pools) {
        firstFace.push_back(static_cast<uint32_t>(faces_.size()));
        faces_ += pool;
    }
    for (std::size_t j = 0; j < length_ + kMostPerWord; ++j) {
        const std::size_t position = j % length_;
        sequence_.push_back({pools[position].size(), firstFace[position],
                             static_cast<uint32_t>(j / length_ * kSlotSize + position)});
    }
    // Of each count k of positions whose bounds multiply to less than 2^64, the best gives the
    // most characters per word on average.
    for (std::size_t start = 0; start < length_; ++start) {
        Start best;
        double bestYield = -1;
        Product product = 1;
        for (unsigned k = 1; k <= kMostPerWord; ++k) {
            product *= sequence_[start + k - 1].bound;
            if (product >= kWordRange) {
                break;
            }
            const WordYield yield = wordYield(k, static_cast<uint64_t>(product));
            if (yield.numbers > bestYield) {
                bestYield = yield.numbers;
                best = {k, yield.rejectBelow,
                        static_cast<uint32_t>((start + k) / length_ * kSlotSize),
                        static_cast<uint32_t>((start + k) % length_)};
            }
        }
        starts_.push_back(best);
    }
    // Room for the passwords of a refill, the words of one more block and the password the
    // last of them reaches into.
    target_ = kPasswordsARefill;
    const std::size_t perBlock = kMostPerWord / length_ + 2;
    records_.assign((target_ + (kBlock + 1) * perBlock) * kSlotSize, '\0');
}

SystemPasswordStream::~SystemPasswordStream() {
    wipe();
}

void SystemPasswordStream::wipe() {
    if (!records_.empty()) {
        platform::wipeSecret(records_.data(), records_.size());
    }
}

// The passwords handed out are written over; the one being drawn moves to the front. Only
// positions below the length are ever written, so every record keeps its zeros after them.
void SystemPasswordStream::refill() {
    char* const records = records_.data();
    std::memmove(records, records + kSlotSize * ready_, kSlotSize);
    // Copied out of the members, which the stores into the records might change as far as
    // the compiler can tell.
    const Position* const sequence = sequence_.data();
    const Start* const starts = starts_.data();
    const char* const faces = faces_.data();
    char* base = records; // the record of the password the next word starts in
    uint32_t start = start_;
    // One word: its digits, most significant first, into the positions from start on; the
    // next word's go after them, or over them when the word is refused.
    const auto drawWord = [&](uint64_t x) {
        const Start& s = starts[start];
        const Position* position = sequence + start;
        for (unsigned i = 0; i < s.count; ++i, ++position) {
            const Product product = Product{x} * position->bound;
            base[position->at] = faces[position->face + static_cast<uint64_t>(product >> 64)];
            x = static_cast<uint64_t>(product);
        }
        if (x >= s.rejectBelow) {
            base += s.advance;
            start = s.next;
        }
    };
    if (words_ != nullptr) {
        while (base == records) {
            drawWord(words_());
        }
    } else {
        char* const enough = records + kSlotSize * target_;
        while (base < enough) {
            uint64_t* const block = takeSystemWords(kBlock);
            for (std::size_t i = 0; i < kBlock; ++i) {
                drawWord(block[i]);
            }
            std::fill_n(block, kBlock, 0);
        }
    }
    taken_ = 0;
    ready_ = static_cast<std::size_t>(base - records) / kSlotSize;
    start_ = start;
}
