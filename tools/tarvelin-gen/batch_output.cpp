#include "tools/tarvelin-gen/batch_output.h"

#include "platform/text.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
// A slot's worst case is 25 three-byte characters and the line end; the buffer is written out
// before a batch could overrun it.
constexpr std::size_t kBatchBytes = kBatchSlots * (kMaxPasswordLength * 3 + 1);
constexpr std::size_t kBufferBytes = 1 << 16;
} // namespace

BatchOutput::BatchOutput(std::FILE* stream) : stream_(stream), buffer_(kBufferBytes + 4) {
    for (int b = 1; b < 256; ++b) {
        const std::string utf8 = platform::cp1252ToUtf8(std::string(1, static_cast<char>(b)));
        Utf8Char& entry = utf8_[static_cast<std::size_t>(b)];
        std::copy_n(utf8.begin(), std::min<std::size_t>(utf8.size(), 3), entry.bytes.begin());
        entry.size = static_cast<uint8_t>(std::min<std::size_t>(utf8.size(), 3));
    }
}

void BatchOutput::add(const PasswordBatch& batch, int16_t count) {
    if (used_ + kBatchBytes > kBufferBytes) {
        flush();
    }
    char* out = buffer_.data() + used_;
    for (int16_t i = 0; i < std::min(count, kBatchSlots); ++i) {
        for (const char c : batch[static_cast<std::size_t>(i)]) {
            if (c == '\0') {
                break;
            }
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x80) { // ASCII is itself in UTF-8
                *out++ = c;
                continue;
            }
            const Utf8Char& entry = utf8_[b];
            std::memcpy(out, entry.bytes.data(), entry.bytes.size());
            out += entry.size;
        }
        *out++ = '\n';
    }
    used_ = static_cast<std::size_t>(out - buffer_.data());
}

bool BatchOutput::flush() {
    if (used_ > 0 && std::fwrite(buffer_.data(), 1, used_, stream_) != used_) {
        failed_ = true;
    }
    used_ = 0;
    return !failed_ && std::fflush(stream_) == 0;
}
