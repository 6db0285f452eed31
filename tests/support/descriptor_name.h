#pragma once
// Whether an open descriptor names a file whose path ends with a given tail: for the shims that
// make one C library call fail for one file only.
#include <array>
#include <string>
#include <unistd.h>

namespace testing_support {

inline bool descriptorNamesFile(int fd, const std::string& tail) {
    std::array<char, 4096> target{};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), target.data(), target.size() - 1);
    const std::string path(target.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
    return !tail.empty() && path.size() >= tail.size() &&
           path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace testing_support
