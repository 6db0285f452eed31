#pragma once
// Makes the C library's close fail, as a broken disk or a network file system can, which a
// test that runs as root cannot arrange otherwise. Only descriptors of files of the name given
// fail; each is released all the same, as the kernel does. Including this header takes the
// place of close for the whole test program, so include it in one file of that program only
// (it is kept out of the support library, whose other users must keep the real close).
#include "tests/support/descriptor_name.h"

#include <cerrno>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace testing_support {

inline std::string failingCloseName; // empty: every close goes through

class FailingClose {
  public:
    // Closes of descriptors naming a file of this name (the last path element) fail with EIO.
    explicit FailingClose(std::string fileName) { failingCloseName = std::move(fileName); }
    ~FailingClose() { failingCloseName.clear(); }
    FailingClose(const FailingClose&) = delete;
    FailingClose& operator=(const FailingClose&) = delete;

    static bool namesTheFile(int fd) { return descriptorNamesFile(fd, "/" + failingCloseName); }
};

} // namespace testing_support

extern "C" int close(int fd) {
    using CloseFn = int (*)(int);
    static const auto real = reinterpret_cast<CloseFn>(dlsym(RTLD_NEXT, "close"));
    const bool fail = !testing_support::failingCloseName.empty() &&
                      testing_support::FailingClose::namesTheFile(fd);
    const int result = real(fd);
    if (fail) {
        errno = EIO;
        return -1;
    }
    return result;
}
