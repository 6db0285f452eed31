#pragma once
// What /proc/PID/limits says of a process's core files.
#include <fstream>
#include <sstream>
#include <string>
#include <sys/types.h>

namespace testing_support {
// The soft and hard limits of the "Max core file size" line, as "0 0"; "(no line)" without one.
inline std::string coreFileLimits(pid_t pid) {
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    for (std::string line; std::getline(limits, line);) {
        if (line.rfind("Max core file size", 0) == 0) {
            std::istringstream fields(line.substr(18));
            std::string soft, hard;
            fields >> soft >> hard;
            return soft + " " + hard;
        }
    }
    return "(no line)";
}
} // namespace testing_support
