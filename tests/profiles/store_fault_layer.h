#pragma once
// A file layer for the store's fault loops: every call of the store and the library that goes
// through the layer (open, existence check, read, write, flush, close, fstat, rename, rename to a
// free name, link, change of permissions, delete, flush of a directory) is counted and logged, and
// a chooser decides for each whether it goes through, fails with an error, or ends the process
// there, as a crash or a pulled plug would. Installed while it lives.
#include "platform/file.h"

#include <cerrno>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace store_test {

enum class Call {
    open,
    status,
    read,
    write,
    flush,
    close,
    fstat,
    rename,
    renameNoReplace,
    link,
    changeMode,
    remove,
    flushDirectory,
};

inline const char* callName(Call call) {
    switch (call) {
    case Call::open:
        return "open";
    case Call::status:
        return "status";
    case Call::read:
        return "read";
    case Call::write:
        return "write";
    case Call::close:
        return "close";
    case Call::fstat:
        return "fstat";
    case Call::flushDirectory:
        return "flushDirectory";
    case Call::flush:
        return "flush";
    case Call::rename:
        return "rename";
    case Call::renameNoReplace:
        return "renameNoReplace";
    case Call::link:
        return "link";
    case Call::changeMode:
        return "changeMode";
    case Call::remove:
        return "remove";
    }
    return "?";
}

class FaultLayer final : public platform::FileLayer {
  public:
    // The exit status of a process that ended at a call.
    static constexpr int killedStatus = 77;
    // What a call does: go through (0), fail with that error (above 0), or end the process
    // (killCall; a write stores its first half first).
    static constexpr int killCall = -1;
    // Decides for the call, the n-th of the layer (from 1), on the file named (its last part;
    // empty for a call on a descriptor).
    using Chooser = std::function<int(unsigned long n, Call call, const std::string& name)>;

    explicit FaultLayer(Chooser chooser = {})
        : chooser_(std::move(chooser)), previous_(platform::setFileLayer(this)) {}
    ~FaultLayer() override { platform::setFileLayer(previous_); }
    FaultLayer(const FaultLayer&) = delete;
    FaultLayer& operator=(const FaultLayer&) = delete;

    // A chooser that fails (or, with killCall, ends the process at) the n-th call.
    static Chooser at(unsigned long chosen, int error = EIO) {
        return [=](unsigned long n, Call, const std::string&) { return n == chosen ? error : 0; };
    }

    unsigned long calls() const { return calls_; }
    // Whether a call was made to fail.
    bool tripped() const { return tripped_; }
    // One line per call seen ("open PWINDEX.INS", "write 44").
    const std::vector<std::string>& lines() const { return log_; }
    // The same lines in one text, for a failure's message.
    std::string log() const {
        std::string text;
        for (const auto& line : log_) {
            text += " [" + line + "]";
        }
        return text;
    }

    long write(int fd, const void* buffer, unsigned long count) override {
        const char* bytes = static_cast<const char*>(buffer);
        const int what = choose(Call::write, std::to_string(count));
        if (what == killCall) {
            writeFully(fd, bytes, count / 2);
            ::_exit(killedStatus);
        }
        if (what > 0) {
            errno = what;
            return -1;
        }
        return writeFully(fd, bytes, count);
    }
    int flush(int fd) override {
        // What these tests see is which bytes reach the file, not whether they outlive a power
        // cut: a flush that goes through does not wait for the disk.
        (void)fd;
        return failed(choose(Call::flush, "")) ? -1 : 0;
    }
    long read(int fd, void* buffer, unsigned long count) override {
        return failed(choose(Call::read, std::to_string(count)))
                   ? -1
                   : FileLayer::read(fd, buffer, count);
    }
    int close(int fd) override {
        // A failing close still releases the descriptor, as the kernel's does.
        if (failed(choose(Call::close, ""))) {
            const int error = errno;
            FileLayer::close(fd);
            errno = error;
            return -1;
        }
        return FileLayer::close(fd);
    }
    int fstat(int fd, struct stat* result) override {
        return failed(choose(Call::fstat, "")) ? -1 : FileLayer::fstat(fd, result);
    }
    int flushDirectory(const char* directory) override {
        // As a flush of a file: not waited for.
        return failed(choose(Call::flushDirectory, lastPart(directory))) ? -1 : 0;
    }
    int rename(const char* from, const char* to, bool replace) override {
        return failed(choose(Call::rename, lastPart(from) + " " + lastPart(to)))
                   ? -1
                   : FileLayer::rename(from, to, replace);
    }
    int remove(const char* path) override {
        return failed(choose(Call::remove, lastPart(path))) ? -1 : FileLayer::remove(path);
    }
    int status(const char* path, struct stat* result) override {
        return failed(choose(Call::status, lastPart(path))) ? -1 : FileLayer::status(path, result);
    }
    int open(const char* path, int flags, unsigned mode) override {
        return failed(choose(Call::open, lastPart(path))) ? -1 : FileLayer::open(path, flags, mode);
    }
    int renameNoReplace(const char* from, const char* to) override {
        return failed(choose(Call::renameNoReplace, lastPart(from) + " " + lastPart(to)))
                   ? -1
                   : FileLayer::renameNoReplace(from, to);
    }
    int link(const char* from, const char* to) override {
        return failed(choose(Call::link, lastPart(from) + " " + lastPart(to)))
                   ? -1
                   : FileLayer::link(from, to);
    }
    int changeMode(int fd, unsigned mode) override {
        return failed(choose(Call::changeMode, "")) ? -1 : FileLayer::changeMode(fd, mode);
    }

  private:
    static std::string lastPart(const char* path) {
        const std::string text = path;
        const std::size_t slash = text.rfind('/');
        return slash == std::string::npos ? text : text.substr(slash + 1);
    }
    static long writeFully(int fd, const char* bytes, unsigned long count) {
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
    int choose(Call call, const std::string& name) {
        ++calls_;
        log_.push_back(std::string(callName(call)) + (name.empty() ? "" : " " + name));
        const int what = chooser_ ? chooser_(calls_, call, name) : 0;
        if (what == killCall && call != Call::write) {
            ::_exit(killedStatus);
        }
        tripped_ = tripped_ || what != 0;
        return what;
    }
    // Sets errno for a failing call.
    static bool failed(int what) {
        if (what > 0) {
            errno = what;
            return true;
        }
        return false;
    }

    Chooser chooser_;
    unsigned long calls_ = 0;
    bool tripped_ = false;
    std::vector<std::string> log_;
    platform::FileLayer* previous_;
};

} // namespace store_test
