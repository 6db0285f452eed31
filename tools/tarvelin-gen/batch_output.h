#pragma once
// The passwords of batches on standard output, one a line, in UTF-8, gathered into large
// writes of the tool's one output buffer.
#include "generator/batch/password_batch.h"
#include "tools/tarvelin-gen/output_buffer.h"

#include <array>
#include <cstdint>
#include <functional>

class BatchOutput {
  public:
    explicit BatchOutput(OutputBuffer& out);
    BatchOutput(const BatchOutput&) = delete;
    BatchOutput& operator=(const BatchOutput&) = delete;

    // Appends the first count slots of the batch (at most eight); false once a write has
    // failed, after which nothing more is gathered or written.
    bool add(const PasswordBatch& batch, int16_t count = kBatchSlots);
    // The length the passwords of the batches to come are drawn with (1 to 25), or 0 for any:
    // a slot of that length in ASCII is then copied without looking for its end.
    void expectLength(std::size_t length) { expectedLength_ = length; }
    // Writes out what is gathered; false when the output refused it, now or before.
    bool flush();

  private:
    struct Utf8Char {
        std::array<char, 4> bytes; // room for one more, so every entry is stored whole
        uint8_t size;
    };
    OutputBuffer& out_;
    std::array<Utf8Char, 256> utf8_{};
    // Gathered bytes are written out past this mark; it starts at nothing, so the first batch
    // goes out at once and a stream that refuses everything is found after one draw, and
    // doubles with each write up to the buffer's size.
    std::size_t writeMark_ = 0;
    std::size_t expectedLength_ = 0;
};

// Draws batches with draw (which fills passwordBatch) and writes the first count passwords
// drawn; false when the output refused them, at the first refused write.
bool writePasswords(BatchOutput& output, uint64_t count, const std::function<void()>& draw);
