#pragma once
// The passwords of batches on standard output, one a line, in UTF-8, gathered into large
// writes.
#include "generator/password_batch.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

class BatchOutput {
  public:
    explicit BatchOutput(std::FILE* stream);
    BatchOutput(const BatchOutput&) = delete;
    BatchOutput& operator=(const BatchOutput&) = delete;

    // Appends the first count slots of the batch (at most eight).
    void add(const PasswordBatch& batch, int16_t count = kBatchSlots);
    // Writes out what is gathered; false when the stream refused it.
    bool flush();

  private:
    struct Utf8Char {
        std::array<char, 4> bytes; // room for one more, so every entry is stored whole
        uint8_t size;
    };
    std::FILE* stream_;
    std::array<Utf8Char, 256> utf8_{};
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};
