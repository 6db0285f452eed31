#include "generator/engines/system_words.h"

#include "platform/random_bytes.h"

#include <algorithm>
#include <array>

namespace {
// Words left at the end of the buffer, too few for a block, are wiped and read again rather
// than used twice.
class SystemWords {
  public:
    uint64_t* take(std::size_t count) {
        if (words_.size() - at_ < count) {
            std::fill(words_.begin() + static_cast<std::ptrdiff_t>(at_), words_.end(), 0);
            platform::systemRandomBytes(words_.data(), sizeof words_);
            at_ = 0;
        }
        uint64_t* block = words_.data() + at_;
        at_ += count;
        return block;
    }

  private:
    std::array<uint64_t, 8192> words_{};
    std::size_t at_ = words_.size();
};

SystemWords systemWords;
} // namespace

uint64_t* takeSystemWords(std::size_t count) {
    return systemWords.take(count);
}

WordYield wordYield(unsigned k, uint64_t product) {
    const uint64_t rejectBelow = (0 - product) % product;
    return {rejectBelow, k * (1.0 - static_cast<double>(rejectBelow) / 0x1p64)};
}
