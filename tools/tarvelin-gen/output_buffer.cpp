#include "tools/tarvelin-gen/output_buffer.h"

#include "platform/secret_memory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {
constexpr std::size_t kAllocated = OutputBuffer::kCapacity + OutputBuffer::kSlack;

// A standard output opened without blocking (a terminal shared with such a program) may take
// nothing for a moment: wait until it can take more.
bool waitUntilWritable(int fd) {
    pollfd p{fd, POLLOUT, 0};
    while (poll(&p, 1, -1) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

ssize_t writeToDescriptor(int fd, const char* bytes, std::size_t size) {
    for (;;) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n >= 0) {
            return n;
        }
        if (errno == EINTR) {
            continue;
        }
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && waitUntilWritable(fd)) {
            continue;
        }
        return -1;
    }
}
} // namespace

OutputBuffer::OutputBuffer(int fd)
    : OutputBuffer(Sink([fd](const char* bytes, std::size_t size) {
          return writeToDescriptor(fd, bytes, size);
      })) {}

OutputBuffer::OutputBuffer(Sink sink)
    : sink_(std::move(sink)), bytes_(static_cast<char*>(platform::takeSecretBlock(kAllocated))) {}

OutputBuffer::~OutputBuffer() {
    platform::giveBackSecretBlock(bytes_, kAllocated); // wiped as it goes
}

bool OutputBuffer::append(std::string_view text) {
    while (!text.empty() && !failed()) {
        const std::size_t take = std::min(text.size(), kCapacity - std::min(used_, kCapacity));
        std::memcpy(bytes_ + used_, text.data(), take);
        used_ += take;
        text.remove_prefix(take);
        if (used_ >= kCapacity) {
            flush();
        }
    }
    return !failed();
}

bool OutputBuffer::flush() {
    std::size_t done = 0;
    while (done < used_ && !failed()) {
        const ssize_t n = sink_(bytes_ + done, used_ - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else {
            // A write that takes nothing of a non-empty buffer is a refusal too.
            error_ = n < 0 && errno != 0 ? errno : EIO;
        }
    }
    // What went out, and what never will, is wiped at once.
    platform::wipe(bytes_, used_);
    used_ = 0;
    return !failed();
}
