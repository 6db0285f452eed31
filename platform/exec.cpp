// Programs: WinExec starts one program with at most one argument, without a shell, so that no
// text in the command line can change what is run. "write.exe" stands for the document viewer.
#include "platform/exec.h"
#include "platform/test_hook_state.h"

#include "platform/path.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {
std::mutex viewerMutex;
std::string viewerSetting;
// How long the desktop's answer about Write documents is waited for: mimeAnswerTime unless a
// test has set another.
std::atomic<int> mimeAnswerMs{static_cast<int>(mimeAnswerTime.count())};

namespace {
std::function<bool(const std::string&)> ownViewer;

constexpr UINT firstLaunch = 32;
constexpr UINT notFound = 2;

using Clock = std::chrono::steady_clock;

// What the reaping thread saw of a child: how and when it ended, published by `ended`. The
// thread touches nothing else, so that it may outlive the program's own state at exit.
struct ChildEnd {
    std::atomic<bool> ended{false};
    int status = 0;
    Clock::time_point at;
};

struct Launch {
    UINT number = 0;
    Clock::time_point started;
    std::shared_ptr<ChildEnd> end;
    std::function<void()> told;
};

std::mutex launchMutex;
std::vector<Launch> watched;
std::function<void()> watchStarted;
UINT nextLaunch = firstLaunch;

// The number of the next launch, 32 to 65535 and round again; under launchMutex.
UINT takeLaunchNumber() {
    const UINT number = nextLaunch;
    nextLaunch = nextLaunch == 0xFFFF ? firstLaunch : nextLaunch + 1;
    return number;
}

bool sameIgnoringCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
        if (x != b[i])
            return false;
    }
    return i == a.size() && b[i] == '\0';
}

// A program named with a drive or a backslash is a DOS path; a bare name is found on PATH.
std::string hostProgram(const std::string& program) {
    if (program.find('\\') != std::string::npos || (program.size() >= 2 && program[1] == ':'))
        return hostPath(program.c_str());
    return program;
}

// Waits for the child in the background, so that it leaves no zombie whenever it ends, and
// notes when and how it ended.
void reapLater(pid_t child, std::shared_ptr<ChildEnd> end) {
    std::thread([child, end] {
        int status = 0;
        pid_t done = 0;
        while ((done = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
        }
        end->status = done == child ? status : 0;
        end->at = Clock::now();
        end->ended.store(true, std::memory_order_release);
    }).detach();
}

bool gaveUp(const ChildEnd& end, Clock::time_point started) {
    const bool failed = !WIFEXITED(end.status) || WEXITSTATUS(end.status) != 0;
    return failed && end.at - started <= launchWatchTime;
}

UINT watch(pid_t child) {
    Launch launch;
    launch.started = Clock::now();
    launch.end = std::make_shared<ChildEnd>();
    std::function<void()> started;
    {
        std::lock_guard lock(launchMutex);
        launch.number = takeLaunchNumber();
        reapLater(child, launch.end);
        watched.push_back(launch);
        started = watchStarted;
    }
    if (started)
        started();
    return launch.number;
}

// The program's own viewer shows the document at once: a launch that is not watched.
UINT showOwn(const std::string& document) {
    std::function<bool(const std::string&)> viewer;
    {
        std::lock_guard lock(viewerMutex);
        viewer = ownViewer;
    }
    if (!viewer || !viewer(document))
        return notFound;
    std::lock_guard lock(launchMutex);
    return takeLaunchNumber();
}

} // namespace

std::string documentViewer() {
    if (const char* env = std::getenv("QUORREL_VIEWER"); env && *env)
        return env;
    bool own = false;
    {
        std::lock_guard lock(viewerMutex);
        if (!viewerSetting.empty())
            return viewerSetting;
        own = static_cast<bool>(ownViewer);
    }
    return own && !desktopOpensWriteDocuments() ? std::string() : std::string("xdg-open");
}

void setOwnDocumentViewer(std::function<bool(const std::string& hostPath)> viewer) {
    std::lock_guard lock(viewerMutex);
    ownViewer = std::move(viewer);
}

std::optional<std::string> programAnswer(std::vector<std::string> arguments,
                                         std::chrono::milliseconds wait) {
    if (arguments.empty())
        return std::nullopt;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const bool started =
        posix_spawnp(&child, arguments[0].c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string answer;
    bool finished = false;
    const auto end = Clock::now() + wait;
    while (started) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        pollfd p{out[0], POLLIN, 0};
        const int ready = left > 0 ? poll(&p, 1, static_cast<int>(left)) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break; // no answer in time
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            finished = n == 0;
            break;
        }
        answer.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    if (!started)
        return std::nullopt;
    if (!finished)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return answer;
}

bool desktopOpensWriteDocuments() {
    const std::optional<std::string> answer =
        programAnswer({"xdg-mime", "query", "default", "application/x-mswrite"},
                      std::chrono::milliseconds(mimeAnswerMs.load()));
    return answer && answer->find_first_not_of(" \t\r\n") != std::string::npos;
}

std::string documentToOpen(const std::string& hostPath) {
    const char* fallback = std::getenv("QUORREL_MANUAL");
    if (fallback && *fallback && access(hostPath.c_str(), F_OK) != 0 && access(fallback, R_OK) == 0)
        return fallback;
    return hostPath;
}

void whenLaunchFails(UINT launch, std::function<void()> told) {
    std::lock_guard lock(launchMutex);
    for (Launch& l : watched)
        if (l.number == launch)
            l.told = std::move(told);
}

bool checkLaunches() {
    std::vector<std::function<void()>> failures;
    bool still = false;
    {
        std::lock_guard lock(launchMutex);
        const auto now = Clock::now();
        std::erase_if(watched, [&](Launch& l) {
            if (l.end->ended.load(std::memory_order_acquire)) {
                if (gaveUp(*l.end, l.started) && l.told)
                    failures.push_back(std::move(l.told));
                return true;
            }
            // Still running after the watch: it did start.
            return now - l.started > launchWatchTime;
        });
        still = !watched.empty();
    }
    // Outside the lock: a message box runs its own loop, which may check again.
    for (auto& told : failures)
        told();
    return still;
}

void setLaunchWatchStarted(std::function<void()> started) {
    std::lock_guard lock(launchMutex);
    watchStarted = std::move(started);
}

} // namespace platform

UINT WinExec(const char* commandLine, UINT showCommand) {
    (void)showCommand; // the started program shows itself
    std::string line = commandLine ? commandLine : "";
    size_t begin = line.find_first_not_of(' ');
    if (begin == std::string::npos)
        return platform::notFound;
    size_t space = line.find(' ', begin);
    std::string program = line.substr(begin, space == std::string::npos ? space : space - begin);
    std::string argument = space == std::string::npos ? std::string() : line.substr(space + 1);

    const bool write = platform::sameIgnoringCase(program, "write.exe");
    std::string host = write ? platform::documentViewer() : platform::hostProgram(program);
    std::string hostArgument =
        argument.empty() ? std::string() : platform::hostPath(argument.c_str());
    if (write) {
        hostArgument = platform::documentToOpen(hostArgument);
        if (host.empty())
            return platform::showOwn(hostArgument);
    }
    if (host.empty())
        return platform::notFound;
    char* argv[3] = {host.data(), argument.empty() ? nullptr : hostArgument.data(), nullptr};

    // A program that is missing or not executable fails here; one that starts and gives up
    // at once is told later (whenLaunchFails).
    pid_t child = 0;
    if (posix_spawnp(&child, host.c_str(), nullptr, nullptr, argv, environ) != 0)
        return platform::notFound;
    return platform::watch(child);
}
