#include "tools/tarvelin-gen/batch_output.h"

#include "platform/text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// A slot's worst case is 25 three-byte characters and the line end; the buffer is written out
// before a batch could overrun it. A slot is copied whole, so the buffer has room past a full
// batch for the bytes after the last password.
constexpr std::size_t kBatchBytes = kBatchSlots * (kMaxPasswordLength * 3 + 1);
constexpr std::size_t kBufferBytes = OutputBuffer::kCapacity;
static_assert(kBatchBytes < kBufferBytes && kSlotSize + 4 <= OutputBuffer::kSlack);

using Slot = std::array<char, kSlotSize>;

// A slot is its password and zero bytes after it. When every byte of the slot is ASCII, which
// is itself in UTF-8, copyIfAscii copies the slot whole to out and gives the password's
// length (up to the first zero byte, at most 25); otherwise it copies nothing and gives
// kNeedsTable.
constexpr std::size_t kNeedsTable = ~std::size_t{0};

#if defined(__SSE2__)
// copyIfAscii for a slot expected to hold a password of length characters (1 to 25): when its
// first length bytes are ASCII and not zero and the byte after them is zero, the slot is
// copied whole and length given; otherwise nothing is copied and kNeedsTable given.
std::size_t copyIfAsciiOfLength(const Slot& slot, std::size_t length, char* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i front = _mm_loadu_si128(reinterpret_cast<const __m128i*>(slot.data()));
    auto high = static_cast<uint32_t>(_mm_movemask_epi8(front));
    auto zeros = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(front, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), front);
    if (length >= 16) { // the byte after the password lies in the back block
        const __m128i back =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(slot.data() + kSlotSize - 16));
        high |= static_cast<uint32_t>(_mm_movemask_epi8(back)) << (kSlotSize - 16);
        zeros |= static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(back, zero)))
                 << (kSlotSize - 16);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kSlotSize - 16), back);
    }
    const uint32_t password = (uint32_t{1} << length) - 1;
    const uint32_t end = uint32_t{1} << length;
    return (high & password) == 0 && (zeros & (password | end)) == end ? length : kNeedsTable;
}

// The slot as two overlapping blocks of 16 bytes, each byte's zero test and high bit gathered
// into one bit apiece; the same two blocks are the copy.
std::size_t copyIfAscii(const Slot& slot, char* out) {
    static_assert(kSlotSize > 16 && kSlotSize <= 32);
    const __m128i front = _mm_loadu_si128(reinterpret_cast<const __m128i*>(slot.data()));
    const __m128i back =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(slot.data() + kSlotSize - 16));
    if ((_mm_movemask_epi8(front) | _mm_movemask_epi8(back)) != 0) {
        return kNeedsTable;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), front);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kSlotSize - 16), back);
    const __m128i zero = _mm_setzero_si128();
    const auto zeros = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(front, zero))) |
                       static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(back, zero)))
                           << (kSlotSize - 16);
    return static_cast<std::size_t>(std::countr_zero(zeros | uint32_t{1} << kMaxPasswordLength));
}
#else
std::size_t copyIfAscii(const Slot& slot, char* out);
// Without SSE2 the slot's end is looked for as with any other.
std::size_t copyIfAsciiOfLength(const Slot& slot, std::size_t length, char* out) {
    const std::size_t copied = copyIfAscii(slot, out);
    return copied == length ? copied : kNeedsTable;
}

// Read as three words and the last two bytes.
std::size_t copyIfAscii(const Slot& slot, char* out) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    uint64_t high = static_cast<unsigned char>(slot[24]) & 0x80u;
    std::size_t length = slot[24] != '\0' ? 25 : 24;
    for (std::size_t w = 3; w-- > 0;) {
        uint64_t word = 0;
        std::memcpy(&word, slot.data() + 8 * w, sizeof word);
        high |= word & kHighBits;
        if (const uint64_t zeros = (word - kOnes) & ~word & kHighBits; zeros != 0) {
            length = 8 * w + static_cast<std::size_t>(std::countr_zero(zeros)) / 8;
        }
    }
    if (high != 0) {
        return kNeedsTable;
    }
    std::memcpy(out, slot.data(), slot.size());
    return length;
}
#endif

// The password's length, up to the first zero byte and at most 25.
std::size_t lengthOf(const Slot& slot) {
    return strnlen(slot.data(), kMaxPasswordLength);
}
} // namespace

BatchOutput::BatchOutput(OutputBuffer& out) : out_(out) {
    for (int b = 1; b < 256; ++b) {
        const std::string utf8 = platform::cp1252ToUtf8(std::string(1, static_cast<char>(b)));
        Utf8Char& entry = utf8_[static_cast<std::size_t>(b)];
        std::copy_n(utf8.begin(), std::min<std::size_t>(utf8.size(), 3), entry.bytes.begin());
        entry.size = static_cast<uint8_t>(std::min<std::size_t>(utf8.size(), 3));
    }
}

bool BatchOutput::add(const PasswordBatch& batch, int16_t count) {
    if (out_.failed()) {
        return false;
    }
    // Other text gathered before the batch leaves it less room than a batch may need.
    if (out_.used() + kBatchBytes > kBufferBytes && !out_.flush()) {
        return false;
    }
    char* const start = out_.data();
    char* out = start + out_.used();
    const std::size_t expected = expectedLength_;
    for (int16_t i = 0; i < std::min(count, kBatchSlots); ++i) {
        const Slot& slot = batch.data()[i]; // i is below kBatchSlots: no check
        if (const std::size_t copied =
                expected != 0 ? copyIfAsciiOfLength(slot, expected, out) : kNeedsTable;
            copied != kNeedsTable) {
            out += copied;
        } else if (const std::size_t any = copyIfAscii(slot, out); any != kNeedsTable) {
            out += any;
        } else {
            const std::size_t length = lengthOf(slot);
            for (std::size_t j = 0; j < length; ++j) {
                const Utf8Char& entry = utf8_[static_cast<unsigned char>(slot[j])];
                std::memcpy(out, entry.bytes.data(), entry.bytes.size());
                out += entry.size;
            }
        }
        *out++ = '\n';
    }
    const auto used = static_cast<std::size_t>(out - start);
    out_.setUsed(used);
    if (used > writeMark_ || used + kBatchBytes > kBufferBytes) {
        writeMark_ = std::min(std::max<std::size_t>(2 * writeMark_, used), kBufferBytes);
        return flush();
    }
    return true;
}

bool BatchOutput::flush() {
    return out_.flush();
}

bool writePasswords(BatchOutput& output, uint64_t count, const std::function<void()>& draw) {
    for (uint64_t left = count; left > 0;) {
        draw();
        const auto take = static_cast<int16_t>(std::min<uint64_t>(left, kBatchSlots));
        if (!output.add(passwordBatch, take)) {
            return false;
        }
        left -= static_cast<uint64_t>(take);
    }
    return output.flush();
}
