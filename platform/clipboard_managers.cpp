#include "platform/clipboard_managers.h"

#include "platform/exec.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

namespace platform {
namespace {

// The names their processes go by (as /proc/PID/comm shows them), and the manager each is.
struct KnownManager {
    std::string_view process;
    std::string_view name;
    int honoursFromVersion; // 0: never
};
constexpr std::array<KnownManager, 6> kManagers{{
    {"parcellite", "parcellite", 0},
    {"clipit", "clipit", 0},
    {"diodon", "diodon", 0},
    {"gpaste-daemon", "gpaste", 0},
    {"gpasted", "gpaste", 0},
    {"copyq", "copyq", 8},
}};

// The whole of a small file of /proc; nothing when it cannot be read. read(2) rather than a
// stream: a process that ends while it is read makes the read fail (ESRCH), which a stream
// would turn into an exception.
std::optional<std::string> readWhole(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            close(fd);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > (1u << 20)) {
            break; // an environment this large holds what is looked for near its start
        }
    }
    close(fd);
    return text;
}

// A display without its screen number: ":1" and ":1.0" are one display.
std::string withoutScreen(std::string display) {
    const std::size_t colon = display.rfind(':');
    const std::size_t dot = display.find('.', colon == std::string::npos ? 0 : colon);
    if (colon != std::string::npos && dot != std::string::npos) {
        display.erase(dot);
    }
    return display;
}

// The value of the variable in the process's environment; nothing when it cannot be read or is
// not set.
std::optional<std::string> environmentValue(const std::string& processDir,
                                            const std::string& variable) {
    const std::optional<std::string> environment = readWhole(processDir + "/environ");
    if (!environment) {
        return std::nullopt;
    }
    const std::string wanted = variable + "=";
    for (std::size_t at = 0; at < environment->size();) {
        const std::size_t end = std::min(environment->find('\0', at), environment->size());
        if (environment->compare(at, wanted.size(), wanted) == 0) {
            return environment->substr(at + wanted.size(), end - at - wanted.size());
        }
        at = end + 1;
    }
    return std::nullopt;
}

bool onDisplay(const std::string& processDir, const std::string& variable,
               const std::string& display) {
    const std::optional<std::string> theirs = environmentValue(processDir, variable);
    if (!theirs) {
        // Unreadable, or not set: perhaps the default display of its session, which may be ours.
        return true;
    }
    return withoutScreen(*theirs) == withoutScreen(display);
}

bool honoursHint(const KnownManager& manager, const std::string& processDir) {
    if (manager.honoursFromVersion == 0) {
        return false;
    }
    char target[4096];
    const ssize_t n = readlink((processDir + "/exe").c_str(), target, sizeof target - 1);
    if (n <= 0) {
        return false;
    }
    return programMajorVersion(std::string(target, static_cast<std::size_t>(n))) >=
           manager.honoursFromVersion;
}

} // namespace

std::vector<std::string> hintIgnoringManagers(const std::string& displayVariable,
                                              const std::string& display,
                                              const std::string& procRoot) {
    std::vector<std::string> found;
    DIR* processes = opendir(procRoot.c_str());
    if (processes == nullptr) {
        return found;
    }
    const uid_t user = getuid();
    while (const dirent* entry = readdir(processes)) {
        const std::string_view name = entry->d_name;
        if (name.empty() || name.find_first_not_of("0123456789") != std::string_view::npos) {
            continue;
        }
        const std::string dir = procRoot + "/" + std::string(name);
        struct stat owner {};
        if (stat(dir.c_str(), &owner) != 0 || owner.st_uid != user) {
            continue;
        }
        std::string comm = readWhole(dir + "/comm").value_or("");
        while (!comm.empty() && std::isspace(static_cast<unsigned char>(comm.back()))) {
            comm.pop_back();
        }
        for (const KnownManager& m : kManagers) {
            if (comm == m.process && onDisplay(dir, displayVariable, display) &&
                !honoursHint(m, dir)) {
                found.emplace_back(m.name);
            }
        }
    }
    closedir(processes);
    return found;
}

int programMajorVersion(const std::string& executable) {
    static std::mutex mutex;
    static std::map<std::string, int> known;
    {
        const std::lock_guard<std::mutex> hold(mutex);
        if (const auto it = known.find(executable); it != known.end()) {
            return it->second;
        }
    }
    int major = 0;
    const std::optional<std::string> said =
        programAnswer({executable, "--version"}, std::chrono::milliseconds(1000));
    if (said) {
        // The first number after a "v" or a space that is followed by a dot: "v6.4.0", " 8.0".
        for (std::size_t i = 0; i + 1 < said->size(); ++i) {
            const char c = (*said)[i];
            if ((c == 'v' || c == ' ') &&
                std::isdigit(static_cast<unsigned char>((*said)[i + 1]))) {
                std::size_t end = i + 1;
                int value = 0;
                while (end < said->size() &&
                       std::isdigit(static_cast<unsigned char>((*said)[end])) && value < 100000) {
                    value = value * 10 + ((*said)[end] - '0');
                    ++end;
                }
                if (end < said->size() && (*said)[end] == '.') {
                    major = value;
                    break;
                }
            }
        }
    }
    const std::lock_guard<std::mutex> hold(mutex);
    known[executable] = major;
    return major;
}

} // namespace platform
