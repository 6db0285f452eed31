#include "tools/tarvelin-gen/tool_messages.h"

#include "platform/message_box.h"
#include "platform/text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<std::string> unreadableFileReason(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::string(std::strerror(errno));
    }
    struct stat st {};
    const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    ::close(fd);
    if (folder) {
        return std::string(std::strerror(EISDIR));
    }
    return std::nullopt;
}

std::optional<std::string> unusableFolderReason(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return std::string(std::strerror(errno));
    }
    if (!S_ISDIR(st.st_mode)) {
        return std::string(std::strerror(ENOTDIR));
    }
    if (::access(path.c_str(), R_OK | X_OK) != 0) {
        return std::string(std::strerror(errno));
    }
    return std::nullopt;
}

HeldMessages::HeldMessages() {
    platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& box) {
        text_ +=
            platform::cp1252ToUtf8(box.caption) + ": " + platform::cp1252ToUtf8(box.text) + "\n";
        return platform::defaultButton(box.flags);
    });
}

HeldMessages::~HeldMessages() {
    platform::setMessageBoxHandler({});
}
