#pragma once
// The table of DOS drives behind platform/path.h: each letter's host directory and current
// directory.
#include <mutex>
#include <string>
#include <string_view>

namespace platform::drive_table {
constexpr int driveCount = 26;
constexpr int driveC = 2; // 0-based index of C:

struct Drive {
    std::string root; // host directory; empty when the letter names no drive
    std::string cwd;  // host path of the drive's current directory, inside root
};

struct DriveTable {
    Drive drives[driveCount];
    int current = driveC;
    bool ready = false;
};

extern std::mutex tableMutex;
// Lexically normalised absolute host path: no ".", no "..", no doubled or trailing slashes.
// ".." never climbs above `floor`, so a path on a mapped drive stays inside that drive.
std::string normalise(std::string_view path, std::string_view floor = "/");
// The process's working directory, normalised.
std::string processCwd();
// Back to C: alone, at the process's working directory. The caller holds tableMutex.
void resetLocked();
// The table, set up on first use. The caller holds tableMutex.
DriveTable& locked();
// 0 for A or a, 25 for Z or z; -1 for another byte.
int letterIndex(char letter);
} // namespace platform::drive_table
