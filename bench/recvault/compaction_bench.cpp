// REORGINDEXFILE on an index of 1,000 entries, one in ten marked deleted, beside the floor of
// the same work done directly: read the index, write the live records to a copy, flush it and
// rename it over the index.
#include "platform/message_box.h"
#include "platform/path.h"
#include "recvault/recvault.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 1000;

std::string indexBytes() {
    std::string bytes;
    for (int i = 0; i < kEntries; ++i) {
        std::string record(44, '\0');
        const std::string name = "Profile " + std::to_string(i);
        record.replace(0, name.size(), name);
        const std::string file = "PW" + std::to_string(100000 + i) + ".QRL";
        record.replace(31, file.size(), file);
        if (i % 10 == 3) {
            record[0] = '\0';
        }
        bytes += record;
    }
    return bytes;
}

class Workspace {
  public:
    Workspace() {
        std::string pattern = (fs::temp_directory_path() / "recvault-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        dir = pattern;
    }
    ~Workspace() {
        std::error_code ignored;
        fs::current_path(fs::temp_directory_path(), ignored);
        fs::remove_all(dir, ignored);
    }
    void resetIndex() const {
        std::ofstream(dir / "PWINDEX.INS", std::ios::binary | std::ios::trunc) << bytes;
    }
    fs::path dir;
    const std::string bytes = indexBytes();
};

void compaction(benchmark::State& state) {
    Workspace work;
    platform::setMessageBoxHandler([](const platform::MessageBoxRequest&) { return IDOK; });
    RECVAULTINITVARIABLES(0, 0, platform::dosPath(work.dir.string()).c_str(), "bench");
    for (auto _ : state) {
        state.PauseTiming();
        work.resetIndex();
        state.ResumeTiming();
        if (REORGINDEXFILE() != 0) {
            state.SkipWithError("compaction failed");
            break;
        }
    }
    platform::setMessageBoxHandler({});
}

void directCopyFloor(benchmark::State& state) {
    Workspace work;
    const std::string index = (work.dir / "PWINDEX.INS").string();
    const std::string copy = (work.dir / "PWTEMP.INS").string();
    for (auto _ : state) {
        state.PauseTiming();
        work.resetIndex();
        state.ResumeTiming();
        const int in = ::open(index.c_str(), O_RDONLY);
        const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        char record[44];
        while (::read(in, record, sizeof record) == sizeof record) {
            if (record[0] != '\0' && ::write(out, record, sizeof record) != sizeof record) {
                state.SkipWithError("write failed");
            }
        }
        ::fsync(out);
        ::close(out);
        ::close(in);
        ::rename(copy.c_str(), index.c_str());
    }
}

BENCHMARK(compaction)->Unit(benchmark::kMicrosecond);
BENCHMARK(directCopyFloor)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
