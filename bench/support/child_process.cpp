/*
 * Runs programs as child processes and gathers what they print, how they end and what they cost.
 * ProgramHome changes this process's own environment, so it has to exist before the children that
 * are to inherit its settings. runChild passes a one-word command to runCommand, which forks,
 * reads the child's output from a pipe until it closes, and only then collects the exit status and
 * resource usage.
 */
#include "bench/support/child_process.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace fs = std::filesystem;

// The process id in the name keeps benchmarks running at the same time apart; two homes with the
// same tag in one process would share a folder.
ProgramHome::ProgramHome(const std::string& tag)
    : path_(fs::temp_directory_path() / ("quorrel-" + tag + "-" + std::to_string(getpid()))) {
    fs::create_directories(path_ / "runtime");
    fs::permissions(path_ / "runtime", fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (path_ / "runtime").c_str(), 1);
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        // The final 0 keeps a platform that is already set.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
}

ProgramHome::~ProgramHome() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

fs::path ownFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

std::string platformName() {
    // A platform set explicitly wins over the display; with only DISPLAY=:0 set, the answer is
    // "xcb on :0".
    if (const char* p = std::getenv("QT_QPA_PLATFORM")) {
        return p;
    }
    if (const char* d = std::getenv("DISPLAY")) {
        return std::string("xcb on ") + d;
    }
    return "default";
}

ChildRun runChild(const std::string& program, const fs::path& folder,
                  const std::vector<std::pair<std::string, std::string>>& environment,
                  const std::string& marker) {
    return runCommand({program}, folder, environment, marker);
}

ChildRun runCommand(const std::vector<std::string>& command, const fs::path& folder,
                    const std::vector<std::pair<std::string, std::string>>& environment,
                    const std::string& marker) {
    if (command.empty()) {
        return {};
    }
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) {
        return {};
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        if (chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        for (const auto& [name, value] : environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    // While this process held the write end open, the read loop below would never see the end of
    // the output. Reading comes before waiting because a child that fills the pipe blocks until
    // someone empties it.
    close(out[1]);
    ChildRun run;
    char buffer[4096];
    bool marked = marker.empty();
    for (ssize_t n = 0; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        run.output.append(buffer, static_cast<std::size_t>(n));
        // The whole output is searched, since a marker may arrive split between two reads.
        if (!marked && run.output.find(marker) != std::string::npos) {
            marked = true;
            run.markerMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
        }
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    // After a failed fork the loop has met an already closed pipe, and the result keeps its
    // defaults: status -1 and ok false.
    if (child < 0 || wait4(child, &status, 0, &usage) != child) {
        return run;
    }
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
    };
    run.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKb = usage.ru_maxrss;
    run.ok = marked && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

} // namespace bench
