#pragma once
// The pages of this process's mappings that are in memory, for the tests that read the whole of
// its memory: a page never touched holds nothing, and reading it would only make a page of zeros.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace testing_support {

using PageRuns = std::vector<std::pair<std::uintptr_t, std::uintptr_t>>;
// The runs of resident pages of [from, to), each as its first and its end address; nothing
// when the kernel cannot tell.
std::optional<PageRuns> residentRuns(std::uintptr_t from, std::uintptr_t to);

} // namespace testing_support
