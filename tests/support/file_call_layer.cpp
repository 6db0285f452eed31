/*
 * Puts itself in place of the current file layer and takes each call through the same steps: find
 * the file it is about, ask failsNow whether a chosen failure is due, do the real work if not, and
 * pass the outcome to record, which logs it and hands it back. What fail sets up is what failsNow
 * counts against; callsAbout and describe only read the log. The real work goes straight to the
 * base class FileLayer, not to the layer that was installed before.
 */
#include "tests/support/file_call_layer.h"

#include "tests/support/descriptor_name.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace testing_support {

namespace {
// A second descriptor of a file open already is opened through the first one's name in /proc:
// the call is about that file.
std::string fileOfPath(const char* path) {
    const std::string text = path;
    const std::string descriptors = "/proc/self/fd/";
    // For "/proc/self/fd/7" the number after the prefix is 7, and the result is the path that
    // descriptor 7 names. Without this, the call would be logged under the name "7" and a failure
    // chosen by file name would miss it.
    if (text.rfind(descriptors, 0) == 0) {
        return descriptorPath(std::atoi(text.c_str() + descriptors.size()));
    }
    return text;
}
} // namespace

const char* nameOf(FileCall kind) {
    switch (kind) {
    case FileCall::open:
        return "open";
    case FileCall::read:
        return "read";
    case FileCall::write:
        return "write";
    case FileCall::flush:
        return "flush";
    case FileCall::close:
        return "close";
    case FileCall::fstat:
        return "fstat";
    case FileCall::rename:
        return "rename";
    case FileCall::remove:
        return "remove";
    case FileCall::flushDirectory:
        return "flushDirectory";
    }
    return "?";
}

FileCallLayer::FileCallLayer() : previous_(platform::setFileLayer(this)) {}

// Puts back the layer found at construction, so layers that overlap must be destroyed in the
// reverse order of their making; otherwise a destroyed layer could be installed again.
FileCallLayer::~FileCallLayer() {
    platform::setFileLayer(previous_);
}

// The new entry's seen starts at 0, so calls made before this point do not count towards n.
void FileCallLayer::fail(FileCall kind, unsigned long n, int error, std::string file) {
    chosen_.push_back(Chosen{kind, n, error, std::move(file)});
}

void FileCallLayer::reset() {
    chosen_.clear();
    tripped_ = false;
}

bool FileCallLayer::failsNow(FileCall kind, const std::string& path, const std::string& to) {
    const std::string name = lastPathElement(path);
    const std::string toName = lastPathElement(to);
    for (Chosen& c : chosen_) {
        // endsWith is false for an empty tail, so an empty c.file, meaning any file, needs its own
        // test. For calls other than a rename, toName is empty and cannot match a tail.
        const bool about = c.file.empty() || endsWith(name, c.file) || endsWith(toName, c.file);
        if (c.kind != kind || !about) {
            continue;
        }
        // Counted only after kind and file have matched: with n 2 for reads of ".TMP", a read of
        // another file in between does not use up a count.
        ++c.seen;
        if (c.n == 0 || c.seen == c.n) {
            tripped_ = true;
            errno = c.error;
            return true;
        }
    }
    return false;
}

template <typename Result>
Result FileCallLayer::record(FileCall kind, const std::string& path, Result result, bool failed,
                             const std::string& to) {
    // Adding to the log allocates memory, which may change errno, so the value left by the real
    // call or set by failsNow is kept and put back.
    const int error = errno; // the caller reads it after the call
    // Results are int or long depending on the call; the log holds them all as long.
    calls_.push_back(RecordedCall{kind, lastPathElement(path), lastPathElement(to),
                                  static_cast<long>(result), failed});
    errno = error;
    return result;
}

std::vector<RecordedCall> FileCallLayer::callsAbout(const std::string& file) const {
    std::vector<RecordedCall> about;
    for (const RecordedCall& call : calls_) {
        if (file.empty() || endsWith(call.file, file) || endsWith(call.to, file)) {
            about.push_back(call);
        }
    }
    return about;
}

std::string FileCallLayer::describe() const {
    std::string text;
    for (const RecordedCall& call : calls_) {
        text += std::string(nameOf(call.kind)) + " " + call.file;
        if (!call.to.empty()) {
            text += " " + call.to;
        }
        // A refused read of A.TMP gives "read A.TMP -> -1 (chosen to fail)".
        text += " -> " + std::to_string(call.result) + (call.failed ? " (chosen to fail)" : "");
        text += "\n";
    }
    return text;
}

int FileCallLayer::open(const char* path, int flags, unsigned mode) {
    const std::string file = fileOfPath(path);
    if (failsNow(FileCall::open, file)) {
        return record(FileCall::open, file, -1, true);
    }
    // The real call is an argument, so it has finished before record saves errno.
    return record(FileCall::open, file, FileLayer::open(path, flags, mode), false);
}

long FileCallLayer::read(int fd, void* buffer, unsigned long count) {
    const std::string path = descriptorPath(fd);
    if (failsNow(FileCall::read, path)) {
        return record(FileCall::read, path, -1L, true);
    }
    return record(FileCall::read, path, FileLayer::read(fd, buffer, count), false);
}

long FileCallLayer::write(int fd, const void* buffer, unsigned long count) {
    const std::string path = descriptorPath(fd);
    if (failsNow(FileCall::write, path)) {
        return record(FileCall::write, path, -1L, true);
    }
    return record(FileCall::write, path, FileLayer::write(fd, buffer, count), false);
}

int FileCallLayer::flush(int fd) {
    const std::string path = descriptorPath(fd);
    if (failsNow(FileCall::flush, path)) {
        return record(FileCall::flush, path, -1, true);
    }
    return record(FileCall::flush, path, FileLayer::flush(fd), false);
}

int FileCallLayer::close(int fd) {
    // The name must be looked up before closing: afterwards the descriptor no longer leads to the
    // file.
    const std::string path = descriptorPath(fd);
    if (failsNow(FileCall::close, path)) {
        // The real close may overwrite the error failsNow has just set, so that error is saved
        // around it. The real result is dropped, since the caller is to see the chosen failure.
        const int error = errno;
        FileLayer::close(fd); // released all the same, as the kernel does
        errno = error;
        return record(FileCall::close, path, -1, true);
    }
    return record(FileCall::close, path, FileLayer::close(fd), false);
}

int FileCallLayer::fstat(int fd, struct stat* status) {
    const std::string path = descriptorPath(fd);
    if (failsNow(FileCall::fstat, path)) {
        return record(FileCall::fstat, path, -1, true);
    }
    return record(FileCall::fstat, path, FileLayer::fstat(fd, status), false);
}

int FileCallLayer::rename(const char* from, const char* to, bool replace) {
    // Both names are passed, so a failure chosen for either the old or the new one is found before
    // anything is renamed.
    if (failsNow(FileCall::rename, from, to)) {
        return record(FileCall::rename, from, -1, true, to);
    }
    return record(FileCall::rename, from, FileLayer::rename(from, to, replace), false, to);
}

int FileCallLayer::remove(const char* path) {
    if (failsNow(FileCall::remove, path)) {
        return record(FileCall::remove, path, -1, true);
    }
    return record(FileCall::remove, path, FileLayer::remove(path), false);
}

int FileCallLayer::flushDirectory(const char* directory) {
    if (failsNow(FileCall::flushDirectory, directory)) {
        return record(FileCall::flushDirectory, directory, -1, true);
    }
    return record(FileCall::flushDirectory, directory, FileLayer::flushDirectory(directory), false);
}

} // namespace testing_support
