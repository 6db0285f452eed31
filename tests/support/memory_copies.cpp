#include "tests/support/memory_copies.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace test_support {
namespace {
// Mappings this large are the reserved shadow of a sanitizer build, not memory in use.
constexpr std::uintptr_t kLargestMapping = std::uintptr_t{1} << 30;

struct Span {
    std::uintptr_t begin;
    std::uintptr_t end;
};

// The resident runs of pages of every readable and writable mapping: a page never touched holds
// nothing, and reading it would only map a page of zeros.
std::vector<Span> writableSpans() {
    std::vector<Span> spans;
    std::ifstream maps("/proc/self/maps");
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range;
        std::string perms;
        fields >> range >> perms;
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        if (std::sscanf(range.c_str(), "%lx-%lx", &begin, &end) != 2 || perms.size() < 2 ||
            perms[0] != 'r' || perms[1] != 'w' || end - begin > kLargestMapping ||
            line.find("[vvar") != std::string::npos) {
            continue;
        }
        std::vector<unsigned char> resident((end - begin + page - 1) / page);
        if (mincore(reinterpret_cast<void*>(begin), end - begin, resident.data()) != 0) {
            continue;
        }
        for (std::size_t i = 0; i < resident.size();) {
            if ((resident[i] & 1) == 0) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < resident.size() && (resident[j] & 1) != 0) {
                ++j;
            }
            spans.push_back({begin + i * page, begin + j * page});
            i = j;
        }
    }
    return spans;
}

// Compares without the sanitizers, which would take a freed block or a red zone read here for a
// fault; the library's search functions are not called for the same reason.
__attribute__((no_sanitize("address", "undefined"))) std::size_t
copiesIn(Span span, const std::vector<std::string>& complementedTexts,
         const std::array<bool, 256>& firstBytes) {
    std::size_t copies = 0;
    const auto* const begin = reinterpret_cast<const unsigned char*>(span.begin);
    const std::size_t size = span.end - span.begin;
    for (std::size_t at = 0; at < size; ++at) {
        const auto first = static_cast<unsigned char>(~begin[at]);
        if (!firstBytes[first]) {
            continue;
        }
        for (const std::string& text : complementedTexts) {
            if (text.size() > size - at) {
                continue;
            }
            std::size_t k = 0;
            while (k < text.size() && static_cast<unsigned char>(~begin[at + k]) ==
                                          static_cast<unsigned char>(text[k])) {
                ++k;
            }
            copies += k == text.size() ? 1 : 0;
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
    std::array<bool, 256> firstBytes{};
    for (const std::string& text : complementedTexts) {
        firstBytes[static_cast<unsigned char>(text.at(0))] = true;
    }
    std::size_t copies = 0;
    for (const Span span : writableSpans()) {
        copies += copiesIn(span, complementedTexts, firstBytes);
    }
    return copies;
}
} // namespace test_support
