// INI files. Reading follows the usual rules (names without regard to case, blanks trimmed,
// one pair of enclosing double quotes dropped from a value, a UTF-8 byte-order mark at the start
// skipped, defaults, values cut to the buffer); writing rewrites the file through a temporary file,
// a flush and a rename, so that a failed or interrupted write leaves the old file whole. A link or
// a special file in the INI file's place is refused, as a file that cannot be read.
#include "platform/profile_string.h"

#include "platform/file.h"
#include "platform/path.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Folds a 1252 byte to its small form: ASCII letters and the accented capitals of the code page.
unsigned char fold(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
        return static_cast<unsigned char>(c + 16);
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A UTF-8 byte-order mark, as editors may put at the start; it is no part of the first line.
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// A value read: blanks trimmed, then one pair of enclosing double quotes dropped.
std::string_view unquote(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value.remove_prefix(1);
        value.remove_suffix(1);
    }
    return value;
}

struct IniFile {
    std::vector<std::string> lines;
    bool hadByteOrderMark = false; // kept when the file is written again
    std::string newline = "\r\n";
    bool existed = false;
    mode_t mode = 0600;
};

std::optional<IniFile> load(const std::string& host) {
    IniFile ini;
    platform::FileLayer& layer = platform::fileLayer();
    // A link in the file's place is not followed, and the open does not wait for a FIFO.
    const int fd = layer.open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0);
    if (fd < 0)
        return errno == ENOENT ? std::optional<IniFile>(ini) : std::nullopt;
    struct stat st {};
    if (layer.fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        layer.close(fd);
        return std::nullopt;
    }
    ini.existed = true;
    ini.mode = st.st_mode & 07777;
    std::string content;
    char chunk[4096];
    for (;;) {
        const long n = layer.read(fd, chunk, sizeof chunk);
        if (n < 0) {
            layer.close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        content.append(chunk, static_cast<size_t>(n));
    }
    // A file that was only read loses nothing when its close fails.
    layer.close(fd);
    if (content.starts_with(byteOrderMark)) {
        content.erase(0, byteOrderMark.size());
        ini.hadByteOrderMark = true;
    }
    size_t firstBreak = content.find('\n');
    if (firstBreak != std::string::npos)
        ini.newline = firstBreak > 0 && content[firstBreak - 1] == '\r' ? "\r\n" : "\n";
    size_t pos = 0;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        ini.lines.push_back(std::move(line));
        pos = end + 1;
    }
    return ini;
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trim(line);
    if (line.size() < 2 || line.front() != '[')
        return std::nullopt;
    size_t close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trim(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> keyLine(std::string_view line) {
    std::string_view t = trim(line);
    if (t.empty() || t.front() == ';')
        return std::nullopt;
    size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return KeyLine{trim(t.substr(0, eq)), trim(t.substr(eq + 1))};
}

// The range of lines of the first section of that name: [header, end).
struct SectionRange {
    size_t header;
    size_t end;
};

std::optional<SectionRange> findSection(const IniFile& ini, std::string_view section) {
    for (size_t i = 0; i < ini.lines.size(); ++i) {
        auto name = sectionName(ini.lines[i]);
        if (!name || !sameName(*name, section))
            continue;
        size_t end = i + 1;
        while (end < ini.lines.size() && !sectionName(ini.lines[end]))
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

constexpr size_t noLine = static_cast<size_t>(-1);

// The line of the key's first entry in the section, or noLine.
size_t findKey(const IniFile& ini, SectionRange range, std::string_view key) {
    for (size_t i = range.header + 1; i < range.end; ++i) {
        auto kv = keyLine(ini.lines[i]);
        if (kv && sameName(kv->key, key))
            return i;
    }
    return noLine;
}

// Copies the text, cut to size - 1 bytes, with its terminator; returns the count copied.
int16_t copyOut(std::string_view text, char* buffer, int16_t size) {
    if (buffer == nullptr || size <= 0)
        return 0;
    size_t n =
        text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
    text.copy(buffer, n);
    buffer[n] = '\0';
    return static_cast<int16_t>(n);
}

// A list of names, each with its terminator, and a second terminator at the end; cut to fit.
int16_t copyList(const std::vector<std::string_view>& names, char* buffer, int16_t size) {
    if (buffer == nullptr || size <= 0)
        return 0;
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    std::string all;
    for (auto name : names) {
        all.append(name);
        all += '\0';
    }
    size_t room = static_cast<size_t>(size - 2);
    size_t n = all.size() < room ? all.size() : room;
    all.copy(buffer, n);
    buffer[n] = '\0';
    buffer[n + 1] = '\0';
    return static_cast<int16_t>(n);
}

bool writeAll(platform::FileLayer& layer, int fd, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        long n = layer.write(fd, content.data() + done, content.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Creates the new file beside the old one under a name no file has, "<name>.XXXXXX" with six
// letters or digits, for writing; the descriptor, or -1. `name` receives the name taken.
int createTemporary(platform::FileLayer& layer, const std::string& host, std::string& name) {
    static constexpr char symbols[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static uint64_t sequence = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The name need only be new: the open refuses any file (or link) already there.
        uint64_t mix =
            (static_cast<uint64_t>(::getpid()) << 32) ^
            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (++sequence * 0x9E3779B97F4A7C15ull);
        name = host + ".";
        for (int i = 0; i < 6; ++i) {
            mix ^= mix >> 29;
            mix *= 0xBF58476D1CE4E5B9ull;
            name += symbols[mix % (sizeof symbols - 1)];
        }
        const int fd = layer.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the new file the old one's permissions. A folder whose files take no permissions (FAT
// through FUSE, some network file systems) refuses the change: that is no failure, as the file
// there has the folder's permissions whatever is asked.
bool keepMode(platform::FileLayer& layer, int fd, mode_t mode) {
    if (layer.changeMode(fd, mode) == 0)
        return true;
    return errno == ENOSYS || errno == EPERM || errno == EOPNOTSUPP;
}

bool save(const std::string& host, const IniFile& ini) {
    std::string content(ini.hadByteOrderMark ? byteOrderMark : std::string_view());
    for (const auto& line : ini.lines) {
        content += line;
        content += ini.newline;
    }
    platform::FileLayer& layer = platform::fileLayer();
    std::string name;
    const int fd = createTemporary(layer, host, name);
    if (fd < 0)
        return false;
    bool ok = writeAll(layer, fd, content) && keepMode(layer, fd, ini.mode) && layer.flush(fd) == 0;
    ok = layer.close(fd) == 0 && ok;
    if (ok && layer.rename(name.c_str(), host.c_str(), true) == 0) {
        // The new name must survive a crash as well as the new bytes.
        return platform::flushHostDirectory(host) == 0;
    }
    layer.remove(name.c_str());
    return false;
}

bool hasLineBreak(const char* text) {
    if (text == nullptr)
        return false;
    for (const char* p = text; *p; ++p)
        if (*p == '\r' || *p == '\n')
            return true;
    return false;
}

} // namespace

int16_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                char* buffer, int16_t size, const char* fileName) {
    std::string_view fallback = trim(defaultValue ? defaultValue : "");
    std::string host = platform::hostPath(fileName ? fileName : "");
    std::optional<IniFile> ini = host.empty() ? std::nullopt : load(host);
    if (!ini)
        return section && key ? copyOut(fallback, buffer, size) : copyList({}, buffer, size);
    if (section == nullptr) {
        std::vector<std::string_view> names;
        for (const auto& line : ini->lines)
            if (auto name = sectionName(line))
                names.push_back(*name);
        return copyList(names, buffer, size);
    }
    auto range = findSection(*ini, trim(section));
    if (key == nullptr) {
        std::vector<std::string_view> names;
        if (range)
            for (size_t i = range->header + 1; i < range->end; ++i)
                if (auto kv = keyLine(ini->lines[i]))
                    names.push_back(kv->key);
        return copyList(names, buffer, size);
    }
    if (range) {
        size_t line = findKey(*ini, *range, trim(key));
        if (line != noLine)
            return copyOut(unquote(keyLine(ini->lines[line])->value), buffer, size);
    }
    return copyOut(fallback, buffer, size);
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName) {
    // A line break would split the line and change what the file says; refuse it.
    if (section == nullptr || hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
        return FALSE;
    std::string host = platform::hostPath(fileName ? fileName : "");
    if (host.empty())
        return FALSE;
    std::optional<IniFile> loaded = load(host);
    if (!loaded)
        return FALSE;
    IniFile& ini = *loaded;
    std::string_view name = trim(section);
    auto range = findSection(ini, name);
    if (key == nullptr) {
        // Removes the whole section.
        if (!range)
            return TRUE;
        ini.lines.erase(ini.lines.begin() + static_cast<long>(range->header),
                        ini.lines.begin() + static_cast<long>(range->end));
        return save(host, ini) ? TRUE : FALSE;
    }
    std::string_view keyName = trim(key);
    if (keyName.empty())
        return FALSE;
    size_t line = range ? findKey(ini, *range, keyName) : noLine;
    if (value == nullptr) {
        // Removes the key.
        if (line == noLine)
            return TRUE;
        ini.lines.erase(ini.lines.begin() + static_cast<long>(line));
        return save(host, ini) ? TRUE : FALSE;
    }
    std::string entry = std::string(keyName) + "=" + value;
    if (line != noLine) {
        ini.lines[line] = entry;
    } else if (range) {
        // After the section's last non-blank line, so blank separators stay between sections.
        size_t at = range->end;
        while (at > range->header + 1 && trim(ini.lines[at - 1]).empty())
            --at;
        ini.lines.insert(ini.lines.begin() + static_cast<long>(at), entry);
    } else {
        if (!ini.lines.empty() && !trim(ini.lines.back()).empty())
            ini.lines.emplace_back();
        ini.lines.push_back("[" + std::string(name) + "]");
        ini.lines.push_back(entry);
    }
    return save(host, ini) ? TRUE : FALSE;
}
