#include "platform/clipboard_managers.h"

#include "platform/exec.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <chrono>
#include <fstream>
#include <iterator>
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

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
    std::ifstream in(processDir + "/environ", std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const std::string wanted = variable + "=";
    std::string entry;
    while (std::getline(in, entry, '\0')) {
        if (entry.compare(0, wanted.size(), wanted) == 0) {
            return entry.substr(wanted.size());
        }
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
        std::string comm = readWhole(dir + "/comm");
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
