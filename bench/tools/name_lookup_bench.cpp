// tarvelin-gen --name on a hostile index: every one of its entries bears the name asked for.
// The tool streams the index, so its peak memory stays that of a small index whatever the
// size, and its time stays near that of reading the file once. Prints both beside a plain
// read of the index and judges them: at most 16 MB, and at most the plain read plus one second.
//
// bench_name_lookup [--short]: --short uses an index of 10 MB instead of 100 MB.
#include "bench/support/child_process.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr long memoryGoalKilobytes = 16 * 1024;
constexpr double timeGoalAboveReadSeconds = 1.0;

void writeIndex(const fs::path& path, std::size_t bytes) {
    std::string record(44, '\0');
    std::memcpy(record.data(), "last", 4);
    std::memcpy(record.data() + 31, "PW000001.QRL", 12);
    std::string block;
    for (int i = 0; i < 4096; ++i) {
        block += record;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (std::size_t written = 0; written < bytes; written += block.size()) {
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
}

double plainReadSeconds(const fs::path& path) {
    const auto start = Clock::now();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<char> buffer(64 * 1024);
    while (fd >= 0 && ::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--short") == 0;
    const std::size_t megabytes = quick ? 10 : 100;
    std::string pattern = (fs::temp_directory_path() / "quorrel-name-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return 1;
    }
    const fs::path folder = pattern;
    writeIndex(folder / "PWINDEX.INS", megabytes * 1024 * 1024);
    const double read = plainReadSeconds(folder / "PWINDEX.INS");
    // Its output goes nowhere but the harness's pipe.
    const bench::ChildRun tool =
        bench::runCommand({TARVELIN_GEN, "--name", "last"}, folder, {{"QUORREL_HOME", folder}});
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    // Every entry bears the name: the tool refuses with exit 2, after reading the whole index.
    const bool ranThrough = tool.status == 2;
    const bool memoryWithin = tool.peakKb <= memoryGoalKilobytes;
    const bool timeWithin = tool.wallMs / 1000.0 <= read + timeGoalAboveReadSeconds;
    std::printf("index of %zu MB, every entry named 'last'\n", megabytes);
    std::printf("plain read (the floor):   %8.1f ms\n", read * 1000.0);
    std::printf("tarvelin-gen --name last: %8.1f ms, %.1f x the floor, peak %ld KB, exit %d\n",
                tool.wallMs, read > 0 ? tool.wallMs / (read * 1000.0) : 0.0, tool.peakKb,
                tool.status);
    std::printf("memory %s (goal %ld KB), time %s (goal the plain read + %.1f s)\n",
                memoryWithin ? "within" : "OVER", memoryGoalKilobytes,
                timeWithin ? "within" : "OVER", timeGoalAboveReadSeconds);
    return ranThrough && memoryWithin && timeWithin ? 0 : 1;
}
