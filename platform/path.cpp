// The DOS view of the file system: a table of 26 drives, each with a host root and its own
// current directory kept as a host path. Drive C: is "/" and always present.
#include "platform/path.h"
#include "platform/drive_table.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace drive_table {
std::mutex tableMutex;
DriveTable table;

// Lexically normalised absolute host path: no ".", no "..", no doubled or trailing slashes.
// ".." never climbs above `floor`, so a path on a mapped drive stays inside that drive.
void walk(std::vector<std::string_view>& parts, std::string_view text, size_t floorParts) {
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('/', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view part = text.substr(pos, end - pos);
        if (part == "..") {
            if (parts.size() > floorParts)
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = end + 1;
    }
}

// Lexically normalised absolute host path: no ".", no "..", no doubled or trailing slashes.
// ".." never climbs above `floor` (itself normalised), so a path on a mapped drive stays
// inside that drive, as ".." at a DOS root stays at the root.
std::string normalise(std::string_view path, std::string_view floor) {
    std::vector<std::string_view> parts;
    walk(parts, floor, 0);
    size_t floorParts = parts.size();
    std::string_view rest = path;
    if (floor != "/" && rest.substr(0, floor.size()) == floor &&
        (rest.size() == floor.size() || rest[floor.size()] == '/'))
        rest.remove_prefix(floor.size());
    else if (floor != "/") {
        parts.clear();
        floorParts = 0;
    }
    walk(parts, rest, floorParts);
    std::string out;
    for (auto part : parts) {
        out += '/';
        out += part;
    }
    return out.empty() ? std::string("/") : out;
}

std::string processCwd() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return "/";
        buffer.resize(buffer.size() * 2);
    }
    return normalise(buffer.data());
}

// Caller holds tableMutex.
void resetLocked() {
    for (auto& drive : table.drives)
        drive = Drive{};
    table.drives[driveC].root = "/";
    table.drives[driveC].cwd = processCwd();
    table.current = driveC;
    table.ready = true;
}

DriveTable& locked() {
    if (!table.ready)
        resetLocked();
    return table;
}

int letterIndex(char letter) {
    if (letter >= 'A' && letter <= 'Z')
        return letter - 'A';
    if (letter >= 'a' && letter <= 'z')
        return letter - 'a';
    return -1;
}
} // namespace drive_table

using namespace drive_table;

namespace {

bool inside(const std::string& path, const std::string& root) {
    if (root == "/")
        return true;
    return path.compare(0, root.size(), root) == 0 &&
           (path.size() == root.size() || path[root.size()] == '/');
}

struct Resolved {
    int drive = -1; // -1: the path names no drive
    std::string host;
};

Resolved resolve(const char* dosPath) {
    DriveTable& t = locked();
    std::string path = dosPath ? dosPath : "";
    for (char& c : path)
        if (c == '\\')
            c = '/';
    int drive = t.current;
    std::string_view rest = path;
    if (rest.size() >= 2 && rest[1] == ':' && letterIndex(rest[0]) >= 0) {
        drive = letterIndex(rest[0]);
        rest.remove_prefix(2);
    }
    const Drive& d = t.drives[drive];
    if (d.root.empty())
        return {};
    std::string joined;
    if (!rest.empty() && rest[0] == '/')
        joined = d.root + "/" + std::string(rest);
    else
        joined = d.cwd + "/" + std::string(rest);
    return {drive, normalise(joined, d.root)};
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

std::vector<std::string> hostNames(const std::string& hostDirectory) {
    std::vector<std::string> names;
    DIR* directory = opendir(hostDirectory.c_str());
    if (directory == nullptr)
        return names;
    while (const dirent* entry = readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    closedir(directory);
    return names;
}

bool isDirectory(const std::string& host) {
    struct stat st {};
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

int16_t selectDrive(int16_t number) {
    std::lock_guard lock(tableMutex);
    DriveTable& t = locked();
    if (number >= 1 && number <= driveCount) {
        const Drive& d = t.drives[number - 1];
        // A drive whose directory has gone cannot be made current, as a missing disk.
        if (!d.root.empty() && chdir(d.cwd.c_str()) == 0)
            t.current = number - 1;
    }
    return driveCount;
}

int16_t setCurrentDirectory(const char* path) {
    if (path == nullptr || *path == '\0')
        return -1;
    std::lock_guard lock(tableMutex);
    DriveTable& t = locked();
    Resolved r = resolve(path);
    if (r.drive < 0 || !isDirectory(r.host))
        return -1;
    // The host working directory follows the current drive, so relative host calls agree.
    if (r.drive == t.current && chdir(r.host.c_str()) != 0)
        return -1;
    t.drives[r.drive].cwd = r.host;
    return 0;
}

int16_t currentDirectory(char* buffer, uint16_t size) {
    std::lock_guard lock(tableMutex);
    DriveTable& t = locked();
    const Drive& d = t.drives[t.current];
    std::string text;
    text += static_cast<char>('A' + t.current);
    text += ":\\";
    std::string rest = d.root == "/" ? d.cwd.substr(1) : d.cwd.substr(d.root.size());
    if (!rest.empty() && rest[0] == '/')
        rest.erase(0, 1);
    for (char& c : rest)
        if (c == '/')
            c = '\\';
    text += rest;
    if (buffer == nullptr || text.size() + 1 > size)
        return -1;
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    return 0;
}

std::string hostPath(const char* dosPath) {
    std::lock_guard lock(tableMutex);
    return resolve(dosPath).host;
}

std::string dosPath(const std::string& hostPath) {
    std::lock_guard lock(tableMutex);
    DriveTable& t = locked();
    std::string host = hostPath.empty() || hostPath[0] != '/'
                           ? normalise(t.drives[t.current].cwd + "/" + hostPath)
                           : normalise(hostPath);
    // The drive with the longest root that holds the path; C: holds every path.
    int best = driveC;
    for (int i = 0; i < driveCount; ++i) {
        const Drive& d = t.drives[i];
        if (!d.root.empty() && inside(host, d.root) && d.root.size() > t.drives[best].root.size())
            best = i;
    }
    const std::string& root = t.drives[best].root;
    std::string rest = root == "/" ? host.substr(1) : host.substr(root.size());
    if (!rest.empty() && rest[0] == '/')
        rest.erase(0, 1);
    for (char& c : rest)
        if (c == '/')
            c = '\\';
    std::string out;
    out += static_cast<char>('A' + best);
    out += ":\\";
    out += rest;
    return out;
}

std::optional<std::string> nameAsFound(const char* dosPath) {
    const std::string path = dosPath ? dosPath : "";
    const std::string host = hostPath(path.c_str());
    struct stat st {};
    if (host.empty() || host == "/" || lstat(host.c_str(), &st) == 0)
        return path;
    const std::size_t slash = host.rfind('/');
    const std::string wanted = host.substr(slash + 1);
    std::vector<std::string> matches;
    for (std::string& name : hostNames(slash == 0 ? "/" : host.substr(0, slash))) {
        if (sameIgnoringCase(name, wanted))
            matches.push_back(std::move(name));
    }
    if (matches.empty())
        return path;
    if (matches.size() > 1)
        return std::nullopt;
    // The directory part stays as the caller wrote it; only the last element changes.
    const std::size_t cut = path.find_last_of("\\/:");
    return (cut == std::string::npos ? std::string() : path.substr(0, cut + 1)) + matches.front();
}

std::vector<std::string> namesInDirectory(const char* dosDirectory) {
    const std::string host = hostPath(dosDirectory);
    return host.empty() ? std::vector<std::string>{} : hostNames(host);
}

} // namespace platform
