// The store's three file commands on an index of 1,000 entries, each beside its floor: `cp`
// copying as many bytes as the command moves. Save as writes a profile file and one entry;
// Open reads one entry and one profile file; Delete marks an entry, deletes its file and
// compacts the index, which rewrites it whole.
#include "shell/shell_state.h"
#include "platform/message_box.h"
#include "platform/path.h"
#include "profiles/profile_store.h"
#include "recvault/import/recvault_import.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 1000;

std::string entryFile(int i) {
    return "PW" + std::to_string(100000 + i) + ".QRL";
}

std::string indexBytes() {
    std::string bytes;
    for (int i = 0; i < kEntries; ++i) {
        std::string record(44, '\0');
        const std::string name = "Profile " + std::to_string(i);
        const std::string file = entryFile(i);
        std::copy(name.begin(), name.end(), record.begin());
        std::copy(file.begin(), file.end(), record.begin() + 31);
        bytes += record;
    }
    return bytes;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A program directory with the index, the counter and one profile file.
class Workspace {
  public:
    Workspace() {
        std::string pattern = (fs::temp_directory_path() / "store-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr || !rv::bindRecvault()) {
            std::abort();
        }
        dir = pattern;
        platform::setMessageBoxHandler(
            [](const platform::MessageBoxRequest&) { return static_cast<int16_t>(IDOK); });
        const std::string dos = platform::dosPath(dir.string());
        std::strncpy(programDirectory.data(), dos.c_str(), programDirectory.size() - 1);
        std::strncpy(iniPath.data(), (dos + "\\TARVELIN.INI").c_str(), iniPath.size() - 1);
        rv::RECVAULTINITVARIABLES(0, 0, programDirectory.data(), "bench");
        resetToDefaultProfile();
        const ProfileFileBytes profile = encodeProfileFile(passwordProfile);
        profileBytes.assign(profile.data(), profile.size());
        reset();
    }
    ~Workspace() {
        std::error_code ignored;
        fs::current_path(fs::temp_directory_path(), ignored);
        fs::remove_all(dir, ignored);
    }
    void reset() const {
        writeFile(dir / "PWINDEX.INS", index);
        writeFile(dir / "TARVELIN.INI", "[TARVELIN]\nUnique=000000\n");
        writeFile(dir / entryFile(500), profileBytes);
        std::error_code ignored;
        fs::remove(dir / "PW000001.QRL", ignored);
        profileFileCounter = 0;
    }
    fs::path dir;
    const std::string index = indexBytes();
    std::string profileBytes;
};

Workspace& workspace() {
    static Workspace w;
    return w;
}

void saveAs(benchmark::State& state) {
    Workspace& w = workspace();
    for (auto _ : state) {
        if (saveProfileAs("Benchmark") != 1) {
            state.SkipWithError("Save as failed");
            break;
        }
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}

void open(benchmark::State& state) {
    workspace();
    for (auto _ : state) {
        char name[31];
        char fileName[13];
        readIndexEntry(500, name, fileName, 0);
        if (readProfileFile(fileName) != 1) {
            state.SkipWithError("Open failed");
            break;
        }
    }
}

void deleteAndCompact(benchmark::State& state) {
    Workspace& w = workspace();
    for (auto _ : state) {
        char name[31];
        char fileName[13];
        readIndexEntry(500, name, fileName, 1);
        rv::DELETEFILE(fileName);
        if (rv::REORGINDEXFILE() != 0) {
            state.SkipWithError("compaction failed");
            break;
        }
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}

// The floor: `cp` copying a file of the given size.
void copyFloor(benchmark::State& state) {
    Workspace& w = workspace();
    const auto bytes = static_cast<std::size_t>(state.range(0));
    writeFile(w.dir / "floor.src", std::string(bytes, 'x'));
    const std::string from = (w.dir / "floor.src").string();
    const std::string to = (w.dir / "floor.dst").string();
    for (auto _ : state) {
        char* argv[] = {const_cast<char*>("cp"), const_cast<char*>(from.c_str()),
                        const_cast<char*>(to.c_str()), nullptr};
        pid_t pid = 0;
        int status = 0;
        if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) != pid || status != 0) {
            state.SkipWithError("cp failed");
            break;
        }
    }
}

// Bytes each command moves: Save as a profile file and an entry; Open an entry and a profile
// file; Delete with compaction the whole index.
constexpr int64_t kSaveAsBytes = 1792 + 44;
constexpr int64_t kOpenBytes = 44 + 1792;
constexpr int64_t kDeleteBytes = 44 * kEntries;

BENCHMARK(saveAs)->Name("SaveAs");
BENCHMARK(open)->Name("Open");
BENCHMARK(deleteAndCompact)->Name("DeleteWithCompaction");
BENCHMARK(copyFloor)->Name("cp")->Arg(kSaveAsBytes)->Arg(kDeleteBytes);

// Keeps the mean time of each run, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.iterations > 0) {
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char* command, int64_t bytes) {
        const std::string floor = "cp/" + std::to_string(bytes);
        if (reporter.times.count(command) && reporter.times.count(floor)) {
            std::printf("%-22s %8.2f x the floor (%s)\n", command,
                        reporter.times[command] / reporter.times[floor], floor.c_str());
        }
    };
    ratio("SaveAs", kSaveAsBytes);
    ratio("Open", kOpenBytes);
    ratio("DeleteWithCompaction", kDeleteBytes);
    benchmark::Shutdown();
    return 0;
}
