#pragma once
// A file layer whose writes let the first `limit` bytes through and then fails, as a full or broken
// disk would. Installed while it lives.
#include "platform/file.h"

namespace testing_support {

class FailingWriteLayer final : public platform::FileLayer {
  public:
    enum class Mode {
        // The write that crosses the limit stores the bytes up to it and reports -1; every
        // later write reports -1.
        Fail,
        // The write that crosses the limit stores the bytes up to it and reports that smaller
        // count; every later write reports -1, as a full disk does.
        Short,
    };
    explicit FailingWriteLayer(unsigned long limit, Mode mode = Mode::Fail);
    ~FailingWriteLayer() override;
    FailingWriteLayer(const FailingWriteLayer&) = delete;
    FailingWriteLayer& operator=(const FailingWriteLayer&) = delete;

    long write(int fd, const void* buffer, unsigned long count) override;
    // What these tests see is which bytes reach the file, not whether they would outlive a
    // power cut, so a flush succeeds at once instead of waiting for the disk.
    int flush(int fd) override;
    int flushDirectory(const char* directory) override;
    unsigned long bytesWritten() const { return written_; }
    // Whether any write was cut or refused.
    bool tripped() const { return tripped_; }

  private:
    unsigned long limit_;
    Mode mode_;
    unsigned long written_ = 0;
    bool tripped_ = false;
    platform::FileLayer* previous_;
};

} // namespace testing_support
