// The working directory as the program's directory.
#include "platform/program_directory.h"

#include "platform/path.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {
// The working directory as the system gives it, or "" when it cannot.
std::string systemWorkingDirectory() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}
} // namespace

WorkingDirectory checkWorkingDirectory(uint16_t size) {
    const std::string host = systemWorkingDirectory();
    if (host.empty() || host[0] != '/') {
        return WorkingDirectory::unreadable;
    }
    std::vector<char> dos(size + 1u, '\0');
    if (size == 0 || currentDirectory(dos.data(), size) != 0) {
        return WorkingDirectory::tooLong;
    }
    // The DOS form must lead back to the very directory, or the files would go elsewhere.
    if (hostPath(dos.data()) != host) {
        return WorkingDirectory::misnamed;
    }
    return WorkingDirectory::usable;
}

} // namespace platform
