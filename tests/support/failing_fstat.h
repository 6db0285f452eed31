#pragma once
// Makes the C library's fstat fail, as a broken disk or a network file system can, for
// descriptors of files whose name ends with the tail given ("PWTEMP.INS", ".TMP"). Including
// this header takes the place of fstat for the whole test program, so include it in one file
// of that program only.
#include "tests/support/descriptor_name.h"

#include <cerrno>
#include <dlfcn.h>
#include <string>
#include <sys/stat.h>

namespace testing_support {

inline std::string failingFstatTail; // empty: every fstat goes through

class FailingFstat {
  public:
    explicit FailingFstat(std::string tail) { failingFstatTail = std::move(tail); }
    ~FailingFstat() { failingFstatTail.clear(); }
    FailingFstat(const FailingFstat&) = delete;
    FailingFstat& operator=(const FailingFstat&) = delete;
};

} // namespace testing_support

extern "C" int fstat(int fd, struct stat* status) noexcept {
    using FstatFn = int (*)(int, struct stat*);
    static const auto real = reinterpret_cast<FstatFn>(dlsym(RTLD_NEXT, "fstat"));
    if (testing_support::descriptorNamesFile(fd, testing_support::failingFstatTail)) {
        errno = EIO;
        return -1;
    }
    return real(fd, status);
}
