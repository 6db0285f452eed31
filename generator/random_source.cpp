#include "generator/random_source.h"

#include "generator/drawing_list.h"
#include "platform/random_bytes.h"

#include <array>

RandomSource drawingSource = RandomSource::classic;

namespace {
// Random words fetched from the kernel a block at a time, so that a batch costs few calls.
class SystemWords {
  public:
    uint32_t next() {
        if (at_ == words_.size()) {
            platform::systemRandomBytes(words_.data(), sizeof words_);
            at_ = 0;
        }
        const uint32_t word = words_[at_];
        words_[at_++] = 0; // a word once used is not left behind
        return word;
    }

  private:
    std::array<uint32_t, 1024> words_{};
    std::size_t at_ = words_.size();
};

SystemWords systemWords;
} // namespace

void selectRandomSource(RandomSource source) {
    drawingSource = source;
}

RandomSource currentRandomSource() {
    return drawingSource;
}

uint32_t systemIndex(uint32_t n) {
    if (n <= 1) {
        return 0;
    }
    // Words from the highest multiple of n up are drawn again, so every remainder has the same
    // number of words behind it.
    constexpr uint64_t kWords = uint64_t{1} << 32;
    const auto limit = static_cast<uint32_t>(kWords - kWords % n);
    for (;;) {
        const uint32_t word = systemWords.next();
        if (limit == 0 || word < limit) {
            return word % n;
        }
    }
}
