#include "tests/support/resident_pages.h"

#include <sys/mman.h>
#include <unistd.h>

namespace testing_support {

std::optional<PageRuns> residentRuns(std::uintptr_t from, std::uintptr_t to) {
    PageRuns runs;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((to - from + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(from), to - from, resident.data()) != 0) {
        return std::nullopt;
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
        runs.emplace_back(from + i * page, from + j * page);
        i = j;
    }
    return runs;
}

} // namespace testing_support
