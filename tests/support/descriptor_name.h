#pragma once
// The names of the files that descriptors and paths are about: for the file layers of the tests
// that make one call fail for one file only, and that log what they see.
#include <array>
#include <string>
#include <unistd.h>

namespace testing_support {

// The host path an open descriptor names ("" when it names none).
inline std::string descriptorPath(int fd) {
    std::array<char, 4096> target{};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), target.data(), target.size() - 1);
    return std::string(target.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
}

// The last element of a path: "PWINDEX.INS" of "/tmp/q/PWINDEX.INS".
inline std::string lastPathElement(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether a text ends with a tail; an empty tail ends nothing.
inline bool endsWith(const std::string& text, const std::string& tail) {
    return !tail.empty() && text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace testing_support
