// Arbitrary bytes as an INI file, read and written with GetPrivateProfileString and
// WritePrivateProfileString. Every read stays inside its buffer and ends it with a zero (a list
// with two); a write of a plain key reads back as its value (blanks trimmed, one pair of
// enclosing double quotes dropped); a write that holds a line break is refused and leaves the
// file as it was; and a write or removal changes what no other key of another name reads.
//
// Input: an operation byte, a buffer-size byte, then the section, key and value written and the
// section and key read besides, each ended by a zero byte; the rest is the file.
#include "platform/path.h"
#include "platform/profile_string.h"
#include "platform/text.h"
#include "tests/support/cp1252_case.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

std::string hostFile;
std::string dosFile;

void setUp() {
    // In memory where there is a place for it: every write flushes the file and its folder.
    std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/profile-string-fuzz-XXXXXX"
                                                        : "/tmp/profile-string-fuzz-XXXXXX";
    check(::mkdtemp(pattern.data()) != nullptr);
    static std::string directory = pattern;
    hostFile = directory + "/FUZZ.INI";
    dosFile = platform::dosPath(directory) + "\\FUZZ.INI";
    std::atexit([] {
        std::remove(hostFile.c_str());
        ::rmdir(directory.c_str());
    });
}

std::string readFile() {
    std::ifstream in(hostFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(std::string_view bytes) {
    std::ofstream out(hostFile, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

constexpr std::size_t kGuard = 64;
constexpr unsigned char kUntouched = 0xA5;
constexpr int16_t kLarge = 16384;

// Reads with a buffer of `size` bytes and checks that nothing past it was written; the text
// read, or the names of a list with their zeros.
std::string read(const char* section, const char* key, int16_t size) {
    std::vector<char> buffer(static_cast<std::size_t>(size) + kGuard,
                             static_cast<char>(kUntouched));
    const int16_t n =
        GetPrivateProfileString(section, key, " fallback ", buffer.data(), size, dosFile.c_str());
    check(n >= 0);
    for (std::size_t i = static_cast<std::size_t>(size); i < buffer.size(); ++i) {
        check(static_cast<unsigned char>(buffer[i]) == kUntouched);
    }
    if (size <= 0) {
        check(n == 0);
        return {};
    }
    const bool list = section == nullptr || key == nullptr;
    if (list && size >= 2) {
        check(n <= size - 2 && buffer[static_cast<std::size_t>(n)] == '\0' &&
              buffer[static_cast<std::size_t>(n) + 1] == '\0');
    } else {
        check(n <= size - 1 && buffer[static_cast<std::size_t>(n)] == '\0');
    }
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Names compared as the reader compares them: blanks trimmed, capitals as small letters.
bool sameName(std::string_view a, std::string_view b) {
    return testing_support::sameIgnoringCase(trimmed(a), trimmed(b));
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// A section name that makes one plain header line, and a key that makes one plain key line.
bool plainSection(std::string_view s) {
    return !hasLineBreak(s) && s.find(']') == std::string_view::npos;
}
bool plainKey(std::string_view s) {
    const std::string_view t = trimmed(s);
    return !hasLineBreak(s) && !t.empty() && t.front() != ';' && t.front() != '[' &&
           s.find('=') == std::string_view::npos;
}

std::string expectedValue(std::string_view value) {
    std::string_view t = trimmed(value);
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') {
        t = t.substr(1, t.size() - 2);
    }
    return std::string(t.substr(0, static_cast<std::size_t>(kLarge - 1)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool ready = (setUp(), true);
    (void)ready;
    if (size < 2) {
        return 0;
    }
    const unsigned op = data[0] % 4;
    const auto small = static_cast<int16_t>(data[1]);
    std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::array<std::string, 5> field; // section, key, value, other section, other key
    for (std::string& f : field) {
        const std::size_t end = rest.find('\0');
        f = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    const auto& [section, key, value, otherSection, otherKey] = field;
    writeFile(rest);

    // Reads of every kind, with the small buffer.
    read(section.c_str(), key.c_str(), small);
    read(section.c_str(), nullptr, small);
    read(nullptr, nullptr, small);
    const std::string otherBefore = read(otherSection.c_str(), otherKey.c_str(), kLarge);

    const std::string before = readFile();
    BOOL written = FALSE;
    bool touchesOther = sameName(otherSection, section);
    if (op == 0) {
        written =
            WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), dosFile.c_str());
        touchesOther = touchesOther && sameName(otherKey, key);
        if (plainSection(section) && plainKey(key) && !hasLineBreak(value)) {
            check(written == TRUE);
            check(read(section.c_str(), key.c_str(), kLarge) == expectedValue(value));
        }
    } else if (op == 1) {
        written = WritePrivateProfileString(section.c_str(), key.c_str(), nullptr, dosFile.c_str());
        touchesOther = touchesOther && sameName(otherKey, key);
    } else if (op == 2) {
        written = WritePrivateProfileString(section.c_str(), nullptr, nullptr, dosFile.c_str());
    } else {
        touchesOther = true; // nothing written
    }
    if (op < 3 && (hasLineBreak(section) || (op < 2 && hasLineBreak(key)) ||
                   (op == 0 && hasLineBreak(value)))) {
        check(written == FALSE);
    }
    if (written == FALSE) {
        check(readFile() == before);
    }
    if (!touchesOther && plainSection(section) && (op == 2 || plainKey(key))) {
        check(read(otherSection.c_str(), otherKey.c_str(), kLarge) == otherBefore);
    }
    return 0;
}
