#include "tests/support/file_event_layer.h"

#include "tests/support/descriptor_name.h"

#include <cerrno>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

FileEventLayer::FileEventLayer(unsigned long chosen, At at)
    : chosen_(chosen), at_(at), previous_(platform::setFileLayer(this)) {}

FileEventLayer::~FileEventLayer() {
    platform::setFileLayer(previous_);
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

bool FileEventLayer::stops(const std::string& what) {
    if (!chosen(what)) {
        return false;
    }
    if (at_ == At::kill) {
        ::_exit(killedStatus);
    }
    errno = EIO;
    return true;
}

long FileEventLayer::write(int fd, const void* buffer, unsigned long count) {
    if (chosen("write " + std::to_string(count))) {
        if (at_ == At::kill) {
            FileLayer::write(fd, buffer, count / 2); // the plug is pulled half way
            ::_exit(killedStatus);
        }
        errno = EIO;
        return -1;
    }
    return FileLayer::write(fd, buffer, count);
}

int FileEventLayer::flush(int fd) {
    return stops("flush") ? -1 : FileLayer::flush(fd);
}

// A directory's flush is one event with a file's: both make what came before survive a crash.
int FileEventLayer::flushDirectory(const char* directory) {
    return stops("flush") ? -1 : FileLayer::flushDirectory(directory);
}

int FileEventLayer::rename(const char* from, const char* to, bool replace) {
    return stops("rename " + lastPathElement(from) + " " + lastPathElement(to))
               ? -1
               : FileLayer::rename(from, to, replace);
}

int FileEventLayer::remove(const char* path) {
    return stops("delete " + lastPathElement(path)) ? -1 : FileLayer::remove(path);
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
