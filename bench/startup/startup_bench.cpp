// Times a program from its start to its first painted window (it prints "first-paint" on
// standard output then) and reads its peak memory; tarvelin beside the toolkit's floor.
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
#include <vector>

namespace {

struct Run {
    double milliseconds = 0;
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
    run.ok = run.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

struct Summary {
    double medianMs;
    long medianRssKb;
    int failures;
};

Summary measure(const std::string& program, const std::string& directory, int runs) {
    std::vector<double> times;
    std::vector<long> rss;
    int failures = 0;
    for (int i = 0; i < runs; ++i) {
        const Run r = runOnce(program, directory);
        if (!r.ok) {
            ++failures;
            continue;
        }
        times.push_back(r.milliseconds);
        rss.push_back(r.maxRssKb);
    }
    if (times.empty()) {
        return {0, 0, failures};
    }
    std::sort(times.begin(), times.end());
    std::sort(rss.begin(), rss.end());
    return {times[times.size() / 2], rss[rss.size() / 2], failures};
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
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
    const Summary program = measure((binDir / "tarvelin").string(), home.string(), runs);
    const Summary floor = measure((binDir / "startup_floor").string(), home.string(), runs);
    std::filesystem::remove_all(home);
    const char* platformName = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    std::printf("platform: %s, runs: %d\n",
                platformName ? platformName : (display ? display : "default"), runs);
    std::printf("%-10s %10s %12s %9s\n", "", "first paint", "peak memory", "failures");
    std::printf("%-10s %8.1f ms %9ld kB %9d\n", "tarvelin", program.medianMs, program.medianRssKb,
                program.failures);
    std::printf("%-10s %8.1f ms %9ld kB %9d\n", "floor", floor.medianMs, floor.medianRssKb,
                floor.failures);
    if (floor.medianMs > 0 && floor.medianRssKb > 0) {
        std::printf("ratio      %8.2f x  %9.2f x\n", program.medianMs / floor.medianMs,
                    static_cast<double>(program.medianRssKb) /
                        static_cast<double>(floor.medianRssKb));
    }
    return program.failures == 0 && floor.failures == 0 ? 0 : 1;
}
