#include "tools/tarvelin-gen/batch_output.h"

#include "platform/text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace {
// A slot's worst case is 25 three-byte characters and the line end; the buffer is written out
// before a batch could overrun it. A slot is copied whole, so the buffer has room past a full
// batch for the bytes after the last password.
constexpr std::size_t kBatchBytes = kBatchSlots * (kMaxPasswordLength * 3 + 1);
constexpr std::size_t kBufferBytes = 1 << 16;
} // namespace

BatchOutput::BatchOutput(std::FILE* stream)
    : stream_(stream), buffer_(kBufferBytes + kSlotSize + 4) {
    for (int b = 1; b < 256; ++b) {
        const std::string utf8 = platform::cp1252ToUtf8(std::string(1, static_cast<char>(b)));
        Utf8Char& entry = utf8_[static_cast<std::size_t>(b)];
        std::copy_n(utf8.begin(), std::min<std::size_t>(utf8.size(), 3), entry.bytes.begin());
        entry.size = static_cast<uint8_t>(std::min<std::size_t>(utf8.size(), 3));
    }
}

bool BatchOutput::add(const PasswordBatch& batch, int16_t count) {
    if (failed_) {
        return false;
    }
    char* out = buffer_.data() + used_;
    for (int16_t i = 0; i < std::min(count, kBatchSlots); ++i) {
        const auto& slot = batch[static_cast<std::size_t>(i)];
        // A slot is its password and zero bytes after it. Read as three words and the last
        // two bytes: where the first zero byte is, and whether any byte is outside ASCII,
        // which alone needs the table.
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
        if (high == 0) {
            std::memcpy(out, slot.data(), slot.size()); // ASCII is itself in UTF-8
            out += length;
        } else {
            for (std::size_t j = 0; j < length; ++j) {
                const Utf8Char& entry = utf8_[static_cast<unsigned char>(slot[j])];
                std::memcpy(out, entry.bytes.data(), entry.bytes.size());
                out += entry.size;
            }
        }
        *out++ = '\n';
    }
    used_ = static_cast<std::size_t>(out - buffer_.data());
    if (used_ > writeMark_ || used_ + kBatchBytes > kBufferBytes) {
        writeMark_ = std::min(std::max<std::size_t>(2 * writeMark_, used_), kBufferBytes);
        return flush();
    }
    return true;
}

bool BatchOutput::flush() {
    if (failed_) {
        return false;
    }
    if (used_ > 0 && std::fwrite(buffer_.data(), 1, used_, stream_) != used_) {
        failed_ = true;
    }
    used_ = 0;
    // The stream's own buffer would hide a refusal until later: each write goes out whole.
    if (!failed_ && std::fflush(stream_) != 0) {
        failed_ = true;
    }
    return !failed_;
}

bool writePasswords(BatchOutput& output, uint64_t count, void (*draw)()) {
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
