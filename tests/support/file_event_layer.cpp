#include "tests/support/file_event_layer.h"

#include <cerrno>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {
std::string lastPart(const char* path) {
    const std::string text = path;
    const std::size_t slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

long writeFully(int fd, const char* bytes, unsigned long count) {
    unsigned long done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return -1;
        }
        done += static_cast<unsigned long>(n);
    }
    return static_cast<long>(done);
}
} // namespace

FileEventLayer::FileEventLayer(unsigned long chosen, At at)
    : chosen_(chosen), at_(at), previous_(platform::setWriteLayer(this)) {}

FileEventLayer::~FileEventLayer() {
    platform::setWriteLayer(previous_);
}

bool FileEventLayer::chosen(const std::string& what) {
    ++events_;
    log_.push_back(what);
    if (events_ != chosen_) {
        return false;
    }
    tripped_ = true;
    return true;
}

long FileEventLayer::write(int fd, const void* buffer, unsigned long count) {
    const char* bytes = static_cast<const char*>(buffer);
    if (chosen("write " + std::to_string(count))) {
        if (at_ == At::kill) {
            writeFully(fd, bytes, count / 2); // the plug is pulled half way
            ::_exit(killedStatus);
        }
        errno = EIO;
        return -1;
    }
    return writeFully(fd, bytes, count);
}

int FileEventLayer::flush(int fd) {
    if (chosen("flush")) {
        if (at_ == At::kill) {
            ::_exit(killedStatus);
        }
        errno = EIO;
        return -1;
    }
    return WriteLayer::flush(fd);
}

int FileEventLayer::rename(const char* from, const char* to, bool replace) {
    if (chosen("rename " + lastPart(from) + " " + lastPart(to))) {
        if (at_ == At::kill) {
            ::_exit(killedStatus);
        }
        errno = EIO;
        return -1;
    }
    return WriteLayer::rename(from, to, replace);
}

int FileEventLayer::remove(const char* path) {
    if (chosen("delete " + lastPart(path))) {
        if (at_ == At::kill) {
            ::_exit(killedStatus);
        }
        errno = EIO;
        return -1;
    }
    return WriteLayer::remove(path);
}

int runInChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        ::_exit(body()); // no destructor, atexit or test teardown runs in the child
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace testing_support
