#include "tests/support/memory_scan.h"

#include "platform/text.h"
#include "tests/support/resident_pages.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace testing_support {
namespace {
// Every byte the scan keeps of a password, and every byte of memory it compares, is masked
// with this: what it holds never reads as a password.
constexpr unsigned char kMask = 0x5A;
constexpr std::size_t kChunk = std::size_t{4} << 20;
constexpr std::size_t kOverlap = 256; // more than the longest form, a multiple of 4

std::string masked(std::string_view bytes) {
    std::string out(bytes);
    for (char& c : out) {
        c = static_cast<char>(static_cast<unsigned char>(c) ^ kMask);
    }
    return out;
}

unsigned char unmasked(char c) {
    return static_cast<unsigned char>(static_cast<unsigned char>(c) ^ kMask);
}

void putMasked(std::string& out, uint32_t byte) {
    out.push_back(static_cast<char>(static_cast<unsigned char>(byte) ^ kMask));
}

// The password's code points, each masked into the form as it is made.
std::string utf8Form(const std::string& password) {
    std::string out;
    for (const char c : password) {
        const char32_t cp = platform::cp1252ToCodePoint(unmasked(c));
        if (cp < 0x80) {
            putMasked(out, cp);
        } else if (cp < 0x800) {
            putMasked(out, 0xC0 | (cp >> 6));
            putMasked(out, 0x80 | (cp & 0x3F));
        } else {
            putMasked(out, 0xE0 | (cp >> 12));
            putMasked(out, 0x80 | ((cp >> 6) & 0x3F));
            putMasked(out, 0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::string utf16Form(const std::string& password) {
    std::string out;
    for (const char c : password) {
        const char32_t cp = platform::cp1252ToCodePoint(unmasked(c));
        putMasked(out, cp & 0xFF);
        putMasked(out, cp >> 8);
    }
    return out;
}

struct Pattern {
    std::string bytes; // masked
    std::size_t password;
    const char* form;
    bool inWords; // looked for among the die's 32-bit words
};

struct Region {
    uintptr_t from, to;
    std::string name;
};

// Mappings larger than this are the reserved shadow of a sanitizer build.
constexpr uintptr_t kLargestMapping = uintptr_t{1} << 30;

// The runs of the mapping's pages that are in memory; the whole mapping where the kernel cannot
// tell.
void addResidentRuns(std::vector<Region>& regions, const Region& mapping) {
    const auto runs = residentRuns(mapping.from, mapping.to);
    if (!runs) {
        regions.push_back(mapping);
        return;
    }
    for (const auto& [from, to] : *runs) {
        regions.push_back({from, to, mapping.name});
    }
}

std::vector<Region> readableRegions() {
    std::vector<Region> regions;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream in(line);
        std::string range, perms, offset, device, inode, name;
        in >> range >> perms >> offset >> device >> inode;
        std::getline(in >> std::ws, name);
        if (perms.empty() || perms[0] != 'r' || name == "[vvar]" || name == "[vsyscall]" ||
            name == "[vvar_vclock]") {
            continue;
        }
        const std::size_t dash = range.find('-');
        const uintptr_t from = std::stoull(range.substr(0, dash), nullptr, 16);
        const uintptr_t to = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (to - from > kLargestMapping) {
            continue; // the reserved shadow of a sanitizer, not memory in use
        }
        addResidentRuns(regions, {from, to, name.empty() ? "anonymous" : name});
    }
    return regions;
}

// The patterns by their first three bytes.
class PatternIndex {
  public:
    explicit PatternIndex(const std::vector<Pattern>& patterns, bool inWords)
        : bits_(std::size_t{1} << 18) {
        for (std::size_t i = 0; i < patterns.size(); ++i) {
            if (patterns[i].inWords != inWords) {
                continue;
            }
            const uint32_t k =
                key(reinterpret_cast<const unsigned char*>(patterns[i].bytes.data()));
            bits_[k >> 6] |= uint64_t{1} << (k & 63);
            byKey_[k].push_back(i);
        }
    }
    static uint32_t key(const unsigned char* b) {
        return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
               static_cast<uint32_t>(b[2]) << 16;
    }
    bool maybe(uint32_t k) const { return (bits_[k >> 6] >> (k & 63)) & 1; }
    const std::vector<std::size_t>& at(uint32_t k) const { return byKey_.at(k); }

  private:
    std::vector<uint64_t> bits_;
    std::unordered_map<uint32_t, std::vector<std::size_t>> byKey_;
};

// Where in the bytes (masked) the patterns of the index begin; `place` turns a position of the
// bytes into an address.
template <class Place>
void findIn(const unsigned char* bytes, std::size_t size, std::size_t startFrom,
            const std::vector<Pattern>& patterns, const PatternIndex& index, Place place,
            std::vector<std::pair<std::size_t, uintptr_t>>& hits) {
    for (std::size_t i = startFrom; i + 3 <= size; ++i) {
        const uint32_t k = PatternIndex::key(bytes + i);
        if (!index.maybe(k)) {
            continue;
        }
        for (const std::size_t p : index.at(k)) {
            const std::string& pattern = patterns[p].bytes;
            if (i + pattern.size() <= size &&
                std::memcmp(bytes + i, pattern.data(), pattern.size()) == 0) {
                hits.emplace_back(p, place(i));
            }
        }
    }
}
} // namespace

void MemoryScan::add(std::string_view password, const std::string& label) {
    if (password.size() >= minimumLength) {
        passwords_.push_back({masked(password), label});
    }
}

void MemoryScan::allow(std::string_view text) {
    allowed_.push_back(masked(text));
}

std::vector<MemoryScan::Found> MemoryScan::scan() const {
    std::vector<Pattern> patterns;
    for (std::size_t i = 0; i < passwords_.size(); ++i) {
        const std::string& p = passwords_[i].masked;
        if (std::any_of(allowed_.begin(), allowed_.end(),
                        [&](const std::string& a) { return a.find(p) != std::string::npos; })) {
            continue;
        }
        patterns.push_back({p, i, "1252", false});
        const std::string utf8 = utf8Form(p);
        if (utf8 != p) {
            patterns.push_back({utf8, i, "UTF-8", false});
        }
        patterns.push_back({utf16Form(p), i, "UTF-16", false});
        patterns.push_back({p, i, "die", true});
        patterns.push_back({std::string(p.rbegin(), p.rend()), i, "die", true});
    }
    const PatternIndex bytesIndex(patterns, false);
    const PatternIndex wordsIndex(patterns, true);

    std::vector<Found> found;
    const int mem = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (mem < 0) {
        found.push_back({"/proc/self/mem cannot be read", "", "", 0});
        return found;
    }
    std::vector<unsigned char> buffer(kOverlap + kChunk);
    std::vector<unsigned char> words((kOverlap + kChunk) / 4);
    std::vector<std::pair<std::size_t, uintptr_t>> hits;
    const std::pair<uintptr_t, uintptr_t> scratch[] = {
        {reinterpret_cast<uintptr_t>(buffer.data()),
         reinterpret_cast<uintptr_t>(buffer.data() + buffer.size())},
        {reinterpret_cast<uintptr_t>(words.data()),
         reinterpret_cast<uintptr_t>(words.data() + words.size())},
    };
    for (const Region& region : readableRegions()) {
        std::size_t kept = 0; // bytes of the chunk before, at the buffer's start
        for (uintptr_t at = region.from; at < region.to; at += kChunk) {
            const std::size_t want = std::min<uintptr_t>(kChunk, region.to - at);
            const ssize_t got = pread(mem, buffer.data() + kept, want, static_cast<off_t>(at));
            if (got <= 0) {
                break; // a mapping that cannot be read (a device's)
            }
            const std::size_t size = kept + static_cast<std::size_t>(got);
            // The scan's own two buffers are left out: masking what they held before turns
            // the masked passwords it had read back into passwords.
            for (const auto& [from, to] : scratch) {
                const uintptr_t lo = std::max<uintptr_t>(from, at);
                const uintptr_t hi = std::min<uintptr_t>(to, at + static_cast<uintptr_t>(got));
                if (lo < hi) {
                    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(kept + (lo - at)),
                              buffer.begin() + static_cast<std::ptrdiff_t>(kept + (hi - at)),
                              kMask);
                }
            }
            for (std::size_t i = kept; i < size; ++i) {
                buffer[i] ^= kMask;
            }
            const uintptr_t base = at - kept;
            findIn(
                buffer.data(), size, 0, patterns, bytesIndex,
                [&](std::size_t i) { return base + i; }, hits);
            // One character in each 32-bit word of the die's numbers and faces: a byte, a
            // rule mark at most in the next, zeros above.
            const std::size_t count = size / 4;
            for (std::size_t w = 0; w < count; ++w) {
                const unsigned char* b = buffer.data() + 4 * w;
                const bool face =
                    ((b[1] ^ kMask) & 0xFE) == 0 && (b[2] ^ kMask) == 0 && (b[3] ^ kMask) == 0;
                words[w] = face ? b[0] : kMask;
            }
            findIn(
                words.data(), count, 0, patterns, wordsIndex,
                [&](std::size_t i) { return base + 4 * i; }, hits);
            // The overlap is looked at again with the next chunk; a hit that lies wholly in it
            // is told twice at most, at the same address.
            kept = std::min<std::size_t>(kOverlap, size) & ~std::size_t{3};
            std::memmove(buffer.data(), buffer.data() + size - kept, kept); // masked already
        }
        for (const auto& [p, address] : hits) {
            const Pattern& pattern = patterns[p];
            Found f{passwords_[pattern.password].label, pattern.form, region.name, address};
            const bool told = std::any_of(found.begin(), found.end(), [&](const Found& o) {
                return o.address == f.address && o.form == f.form && o.label == f.label;
            });
            if (!told) {
                found.push_back(std::move(f));
            }
        }
        hits.clear();
    }
    close(mem);
    // What the buffers hold now reads as passwords where they held the scan's masked copies:
    // wiped before they go (an allocator may keep freed blocks as they are).
    explicit_bzero(buffer.data(), buffer.size());
    explicit_bzero(words.data(), words.size());
    return found;
}

std::string MemoryScan::told(const std::vector<Found>& found, std::size_t most) {
    std::ostringstream out;
    out << found.size() << " earlier passwords found:\n";
    for (std::size_t i = 0; i < found.size() && i < most; ++i) {
        const Found& f = found[i];
        out << f.label << " as " << f.form << " in " << f.region << " at 0x" << std::hex
            << f.address << std::dec << "\n";
    }
    return out.str();
}

} // namespace testing_support
