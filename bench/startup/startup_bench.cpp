// Times a program from its start to its first painted window (it prints "first-paint" on
// standard output then) and reads its peak memory and the processor time it used (it ends right
// after that paint); tarvelin beside the toolkit's floor: a plain window with a two-item menu
// bar, one 458 x 250 picture and eight lines of the password font.
// `bench_startup [runs]` (10 by default); `--short` runs each once.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

struct Run {
    double milliseconds = 0;
    double cpuMilliseconds = 0;
    long maxRssKb = 0;
    bool ok = false;
};

Run runOnce(const std::string& program, const std::string& directory) {
    int out[2];
    if (pipe(out) != 0) {
        return {};
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        // The toolkit's chatter would bury the figures.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        if (chdir(directory.c_str()) != 0) {
            _exit(126);
        }
        setenv("QUORREL_EXIT_AFTER_FIRST_PAINT", "1", 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    Run run;
    std::string seen;
    char buffer[256];
    ssize_t n = 0;
    while (seen.find("first-paint") == std::string::npos &&
           (n = read(out[0], buffer, sizeof buffer)) > 0) {
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    const auto painted = std::chrono::steady_clock::now();
    run.ok = seen.find("first-paint") != std::string::npos;
    run.milliseconds = std::chrono::duration<double, std::milli>(painted - start).count();
    while (read(out[0], buffer, sizeof buffer) > 0) {
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.maxRssKb = usage.ru_maxrss;
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
    };
    run.cpuMilliseconds = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.ok = run.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

struct Summary {
    double medianMs;
    double medianCpuMs;
    long medianRssKb;
    int failures;
};

template <typename T> T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the two programs by turns, so that a change in the machine's load meets both alike.
struct Samples {
    std::vector<double> times, cpu;
    std::vector<long> rss;
    int failures = 0;
    void add(const Run& r) {
        if (!r.ok) {
            ++failures;
            return;
        }
        times.push_back(r.milliseconds);
        cpu.push_back(r.cpuMilliseconds);
        rss.push_back(r.maxRssKb);
    }
    Summary summary() const {
        if (times.empty()) {
            return {0, 0, 0, failures};
        }
        return {median(times), median(cpu), median(rss), failures};
    }
};

std::pair<Summary, Summary> measurePaired(const std::string& program, const std::string& floor,
                                          const std::string& directory, int runs) {
    Samples a;
    Samples b;
    for (int i = 0; i < runs; ++i) {
        a.add(runOnce(program, directory));
        b.add(runOnce(floor, directory));
    }
    return {a.summary(), b.summary()};
}

} // namespace

int main(int argc, char** argv) {
    int runs = 10;
    for (int i = 1; i < argc; ++i) {
        runs = std::strcmp(argv[i], "--short") == 0 ? 1 : std::max(1, std::atoi(argv[i]));
    }
    const auto binDir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const auto home =
        std::filesystem::temp_directory_path() / ("quorrel-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(home / "runtime");
    // A runtime directory of its own, so that a copy of the program the user runs meanwhile
    // does not turn every start into a second start.
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    const auto [program, floor] = measurePaired(
        (binDir / "tarvelin").string(), (binDir / "startup_floor").string(), home.string(), runs);
    std::filesystem::remove_all(home);
    const char* platformName = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    std::printf("platform: %s, runs: %d\n",
                platformName ? platformName : (display ? display : "default"), runs);
    std::printf("%-10s %12s %10s %12s %9s\n", "", "first paint", "CPU", "peak memory", "failures");
    for (const auto& [label, r] : {std::pair{"tarvelin", program}, std::pair{"floor", floor}}) {
        std::printf("%-10s %9.1f ms %7.1f ms %9ld kB %9d\n", label, r.medianMs, r.medianCpuMs,
                    r.medianRssKb, r.failures);
    }
    if (floor.medianMs > 0 && floor.medianCpuMs > 0 && floor.medianRssKb > 0) {
        std::printf("ratio      %9.2f x  %7.2f x  %+8ld kB\n", program.medianMs / floor.medianMs,
                    program.medianCpuMs / floor.medianCpuMs,
                    program.medianRssKb - floor.medianRssKb);
        std::printf("goal: peak memory <= floor + 1024 kB, CPU <= 1.10 x floor\n");
    }
    return program.failures == 0 && floor.failures == 0 ? 0 : 1;
}
