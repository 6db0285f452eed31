// REORGINDEXFILE on an index of 100,000 entries, every second one marked deleted, beside its
// floor: the same work done by hand in this process (read the index, write the live records in
// one write, fsync, rename). The compaction also flushes the directory after its rename; a
// second floor that does so too shows what that costs.
//
// bench_recvault [--short]: --short runs each figure once (for CI), otherwise the median of
// paired runs is printed.
#include "bench/support/harness.h"
#include "platform/message_box.h"
#include "platform/path.h"
#include "recvault/recvault.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 100000;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "bench_recvault: %s failed\n", what);
        std::exit(1);
    }
}

std::string indexBytes() {
    std::string bytes;
    for (int i = 0; i < kEntries; ++i) {
        std::string record(44, '\0');
        const std::string name = "Profile " + std::to_string(i);
        const std::string file = "PW" + std::to_string(100000 + i) + ".QRL";
        std::copy(name.begin(), name.end(), record.begin());
        std::copy(file.begin(), file.end(), record.begin() + 31);
        if (i % 2 == 1) {
            record[0] = '\0';
        }
        bytes += record;
    }
    return bytes;
}

void fsyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(fd >= 0 && ::fsync(fd) == 0, "directory fsync");
    ::close(fd);
}

class Workspace {
  public:
    Workspace() {
        std::string pattern = (fs::temp_directory_path() / "recvault-bench-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
        dir = pattern;
    }
    ~Workspace() {
        std::error_code ignored;
        fs::current_path(fs::temp_directory_path(), ignored);
        fs::remove_all(dir, ignored);
    }
    // The index as it was, flushed, so that no timed run pays for this write-back.
    void resetIndex() const {
        const int fd = ::open(index().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        check(fd >= 0 &&
                  ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
              "writing the index");
        check(::fsync(fd) == 0, "fsync");
        ::close(fd);
        fsyncDirectory(dir.string());
    }
    std::string index() const { return (dir / "PWINDEX.INS").string(); }
    std::string copy() const { return (dir / "PWTEMP.INS").string(); }
    fs::path dir;
    const std::string bytes = indexBytes();
};

// Read, one write of the live records, fsync, rename; and the directory flush when asked.
void byHand(const Workspace& w, bool flushDirectory) {
    const int in = ::open(w.index().c_str(), O_RDONLY | O_CLOEXEC);
    check(in >= 0, "open");
    // One read into a buffer of the file's size: the least that reading it can cost.
    struct stat st {};
    check(::fstat(in, &st) == 0, "fstat");
    std::string index(static_cast<std::size_t>(st.st_size), '\0');
    check(::read(in, index.data(), index.size()) == static_cast<ssize_t>(index.size()), "read");
    ::close(in);
    std::string live;
    live.reserve(index.size());
    for (std::size_t at = 0; at + 44 <= index.size(); at += 44) {
        if (index[at] != '\0') {
            live.append(index, at, 44);
        }
    }
    const int out = ::open(w.copy().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    check(out >= 0 && ::write(out, live.data(), live.size()) == static_cast<ssize_t>(live.size()),
          "write");
    check(::fsync(out) == 0, "fsync");
    ::close(out);
    check(::rename(w.copy().c_str(), w.index().c_str()) == 0, "rename");
    if (flushDirectory) {
        fsyncDirectory(w.dir.string());
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool quick = bench::parseArguments(argc, argv, "bench_recvault [--short]").quick;
    Workspace w;
    platform::setMessageBoxHandler([](const platform::MessageBoxRequest& box) {
        std::fprintf(stderr, "bench_recvault: message \"%s\"\n", box.text.c_str());
        return static_cast<int16_t>(IDOK);
    });
    RECVAULTINITVARIABLES(0, 0, platform::dosPath(w.dir.string()).c_str(), "bench");
    const int runs = quick ? 1 : 21;
    std::vector<double> compaction, floor, floorWithDirectory;
    const auto timed = [&](std::vector<double>& into, const std::function<void()>& work) {
        w.resetIndex();
        into.push_back(bench::microseconds(work));
    };
    for (int r = 0; r < runs; ++r) {
        timed(compaction, [] { check(REORGINDEXFILE() == 0, "compaction"); });
        timed(floor, [&] { byHand(w, false); });
        timed(floorWithDirectory, [&] { byHand(w, true); });
    }
    const double c = bench::median(compaction);
    std::printf("bench_recvault: %d entries, every second marked; medians of %d run(s)\n", kEntries,
                runs);
    bench::printRatio("compaction", {c, bench::median(floor)}, "us", "read, write, fsync, rename");
    bench::printRatio("compaction", {c, bench::median(floorWithDirectory)}, "us",
                      "read, write, fsync, rename, directory fsync");
    return 0;
}
