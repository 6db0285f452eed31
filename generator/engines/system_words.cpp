#include "generator/engines/system_words.h"

#include "platform/random_bytes.h"
#include "platform/secret_memory.h"

#include <algorithm>
#include <array>

namespace {
// Words left at the end of the buffer, too few for a block, are wiped and read again rather
// than used twice. The words are in secret memory, taken when the first are asked for.
class SystemWords {
  public:
    uint64_t* take(std::size_t count) {
        if (words_.empty()) [[unlikely]] {
            words_.resize(kWords);
            at_ = kWords;
        }
        if (kWords - at_ < count) {
            std::fill(words_.begin() + static_cast<std::ptrdiff_t>(at_), words_.end(), 0);
            platform::systemRandomBytes(words_.data(), kWords * sizeof(uint64_t));
            at_ = 0;
        }
        uint64_t* block = words_.data() + at_;
        at_ += count;
        return block;
    }

  private:
    static constexpr std::size_t kWords = 8192;
    platform::SecretVector<uint64_t> words_;
    std::size_t at_ = kWords;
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
