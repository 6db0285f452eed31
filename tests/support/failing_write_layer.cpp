#include "tests/support/failing_write_layer.h"

#include <cerrno>
#include <unistd.h>

namespace testing_support {

FailingWriteLayer::FailingWriteLayer(unsigned long limit, Mode mode)
    : limit_(limit), mode_(mode), previous_(platform::setWriteLayer(this)) {}

FailingWriteLayer::~FailingWriteLayer() {
    platform::setWriteLayer(previous_);
}

long FailingWriteLayer::write(int fd, const void* buffer, unsigned long count) {
    unsigned long room = limit_ - written_;
    unsigned long take = count < room ? count : room;
    const char* bytes = static_cast<const char*>(buffer);
    unsigned long done = 0;
    while (done < take) {
        ssize_t n = ::write(fd, bytes + done, take - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return -1;
        done += static_cast<unsigned long>(n);
    }
    written_ += done;
    if (take == count)
        return static_cast<long>(count);
    bool first = !tripped_;
    tripped_ = true;
    if (mode_ == Mode::Short && first && take > 0)
        return static_cast<long>(take);
    errno = ENOSPC;
    return -1;
}

int FailingWriteLayer::flush(int /*fd*/) {
    return 0;
}

} // namespace testing_support
