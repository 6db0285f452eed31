#include "tests/support/failing_write_layer.h"

#include <cerrno>

namespace testing_support {

FailingWriteLayer::FailingWriteLayer(unsigned long limit, Mode mode)
    : limit_(limit), mode_(mode), previous_(platform::setFileLayer(this)) {}

FailingWriteLayer::~FailingWriteLayer() {
    platform::setFileLayer(previous_);
}

long FailingWriteLayer::write(int fd, const void* buffer, unsigned long count) {
    unsigned long room = limit_ - written_;
    unsigned long take = count < room ? count : room;
    if (take > 0 && FileLayer::write(fd, buffer, take) != static_cast<long>(take))
        return -1;
    written_ += take;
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

int FailingWriteLayer::flushDirectory(const char* /*directory*/) {
    return 0;
}

} // namespace testing_support
