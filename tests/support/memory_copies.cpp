#include "tests/support/memory_copies.h"

#include <sys/mman.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace test_support {
namespace {
// Mappings this large are the reserved shadow of a sanitizer build, not memory in use.
constexpr std::uintptr_t kLargestMapping = std::uintptr_t{1} << 30;

// The mappings as /proc/self/maps lists them, read into a buffer of its own: the search makes
// no block on the heap, where a sanitizer build would keep every block freed and so give each
// search more to read than the one before.
constexpr std::size_t kMapsBytes = std::size_t{1} << 20;
char mapsText[kMapsBytes];

std::size_t readMaps() {
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    std::size_t used = 0;
    while (used < kMapsBytes - 1) {
        const ssize_t got = read(fd, mapsText + used, kMapsBytes - 1 - used);
        if (got <= 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
    }
    close(fd);
    mapsText[used] = '\0';
    return used;
}

// Calls found(begin, end) for each run of resident pages of every readable and writable
// mapping: a page never touched holds nothing, and reading it would only map a page of zeros.
template <class Found> void forEachWritableSpan(Found&& found) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    static unsigned char resident[4096];
    const std::size_t size = readMaps();
    for (char* line = mapsText; line < mapsText + size;) {
        char* const lineEnd = std::strchr(line, '\n');
        if (lineEnd != nullptr) {
            *lineEnd = '\0';
        }
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        char perms[5] = {};
        if (std::sscanf(line, "%lx-%lx %4s", &begin, &end, perms) == 3 && perms[0] == 'r' &&
            perms[1] == 'w' && end - begin <= kLargestMapping &&
            std::strstr(line, "[vvar") == nullptr) {
            std::uintptr_t runStart = 0;
            bool inRun = false;
            for (std::uintptr_t at = begin; at < end;) {
                const std::uintptr_t chunk =
                    std::min<std::uintptr_t>(end - at, sizeof resident * page);
                if (mincore(reinterpret_cast<void*>(at), chunk, resident) != 0) {
                    break;
                }
                for (std::uintptr_t i = 0; i < (chunk + page - 1) / page; ++i) {
                    const bool in = (resident[i] & 1) != 0;
                    if (in && !inRun) {
                        runStart = at + i * page;
                    } else if (!in && inRun) {
                        found(runStart, at + i * page);
                    }
                    inRun = in;
                }
                at += chunk;
            }
            if (inRun) {
                found(runStart, end);
            }
        }
        if (lineEnd == nullptr) {
            break;
        }
        line = lineEnd + 1;
    }
}

// A text looked for, as the search reads it.
struct Needle {
    const unsigned char* complement;
    std::size_t size;
};

// The first two bytes of a text as one index.
unsigned pairAt(const unsigned char* bytes) {
    return static_cast<unsigned>(bytes[0]) | static_cast<unsigned>(bytes[1]) << 8;
}

// Compares without the sanitizers, which would take a freed block or a red zone read here for a
// fault; it calls nothing, since a sanitized function called from here would be instrumented
// again, and reads the texts through plain pointers. firstPairs marks the complemented first two
// bytes of each text.
__attribute__((no_sanitize("address", "undefined"))) std::size_t
copiesIn(const unsigned char* begin, std::size_t size, const Needle* needles, std::size_t count,
         const char* firstPairs) {
    std::size_t copies = 0;
    for (std::size_t at = 0; at + 1 < size; ++at) {
        const unsigned pair = static_cast<unsigned char>(~begin[at]) |
                              static_cast<unsigned>(static_cast<unsigned char>(~begin[at + 1]))
                                  << 8;
        if (firstPairs[pair] == 0) {
            continue;
        }
        for (std::size_t n = 0; n < count; ++n) {
            const Needle needle = needles[n];
            if (needle.size > size - at) {
                continue;
            }
            std::size_t k = 0;
            while (k < needle.size &&
                   static_cast<unsigned char>(~begin[at + k]) == needle.complement[k]) {
                ++k;
            }
            copies += k == needle.size ? 1 : 0;
        }
    }
    return copies;
}
} // namespace

std::string complemented(std::string_view text) {
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[i] = static_cast<char>(~static_cast<unsigned char>(text[i]));
    }
    return out;
}

std::size_t copiesInMemory(const std::vector<std::string>& complementedTexts) {
    static char firstPairs[std::size_t{1} << 16];
    std::fill(std::begin(firstPairs), std::end(firstPairs), 0);
    std::vector<Needle> needles; // the one block a search makes
    needles.reserve(complementedTexts.size());
    for (const std::string& text : complementedTexts) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        if (text.size() >= 2) {
            firstPairs[pairAt(bytes)] = 1;
            needles.push_back({bytes, text.size()});
        }
    }
    std::size_t copies = 0;
    forEachWritableSpan([&](std::uintptr_t begin, std::uintptr_t end) {
        copies += copiesIn(reinterpret_cast<const unsigned char*>(begin), end - begin,
                           needles.data(), needles.size(), firstPairs);
    });
    return copies;
}
} // namespace test_support
