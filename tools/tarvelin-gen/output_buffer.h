#pragma once
// Everything tarvelin-gen writes to standard output passes through one buffer of its own,
// 64 KiB of secret memory (locked, left out of core dumps), handed to write(2) and wiped at once
// after each write: no password stays behind in a library's stream buffer, nor in this one
// once it has gone out.
#include <cstddef>
#include <functional>
#include <string_view>
#include <sys/types.h>

class OutputBuffer {
  public:
    // Gathered bytes are written out when this many are there.
    static constexpr std::size_t kCapacity = std::size_t{1} << 16;
    // Room past the capacity that a writer may store into before it looks at used() again.
    static constexpr std::size_t kSlack = 64;
    // Takes bytes as write(2) does: the count taken, or -1 with errno set.
    using Sink = std::function<ssize_t(const char* bytes, std::size_t size)>;

    explicit OutputBuffer(int fd);
    explicit OutputBuffer(Sink sink);
    ~OutputBuffer();
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    // The gathered bytes, and room for kCapacity + kSlack in all.
    char* data() { return bytes_; }
    std::size_t used() const { return used_; }
    // After storing into data() directly: the bytes now gathered (at most kCapacity + kSlack).
    void setUsed(std::size_t used) { used_ = used; }

    // Appends text, writing out each time the buffer is full; false once a write has failed.
    bool append(std::string_view text);
    // Writes out all that is gathered and wipes it; false when a write failed, now or before.
    bool flush();
    bool failed() const { return error_ != 0; }
    // The system's reason for the refused write (an errno value), 0 while none was refused.
    int error() const { return error_; }

  private:
    Sink sink_;
    char* bytes_;
    std::size_t used_ = 0;
    int error_ = 0;
};
