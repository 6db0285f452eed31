// Programs: WinExec starts one program with at most one argument, without a shell, so that no
// text in the command line can change what is run. "write.exe" stands for the document viewer.
#include "platform/exec.h"

#include "platform/path.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

std::mutex viewerMutex;
std::string viewerSetting;

constexpr UINT started = 33;
constexpr UINT notFound = 2;

// A program that cannot run makes its child end at once with 126 or 127; a viewer that
// starts is left alone after this short look.
constexpr auto startGrace = std::chrono::milliseconds(250);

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

// Waits for the child in the background, so that it leaves no zombie whenever it ends.
void reapLater(pid_t child) {
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace

void setDocumentViewer(const std::string& program) {
    std::lock_guard lock(viewerMutex);
    viewerSetting = program;
}

std::string documentViewer() {
    if (const char* env = std::getenv("QUORREL_VIEWER"); env && *env)
        return env;
    std::lock_guard lock(viewerMutex);
    return viewerSetting.empty() ? std::string("xdg-open") : viewerSetting;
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

    std::string host = platform::sameIgnoringCase(program, "write.exe")
                           ? platform::documentViewer()
                           : platform::hostProgram(program);
    if (host.empty())
        return platform::notFound;
    std::string hostArgument =
        argument.empty() ? std::string() : platform::hostPath(argument.c_str());
    char* argv[3] = {host.data(), argument.empty() ? nullptr : hostArgument.data(), nullptr};

    pid_t child = 0;
    if (posix_spawnp(&child, host.c_str(), nullptr, nullptr, argv, environ) != 0)
        return platform::notFound;
    auto deadline = std::chrono::steady_clock::now() + platform::startGrace;
    for (;;) {
        int status = 0;
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            bool couldNotRun =
                WIFEXITED(status) && (WEXITSTATUS(status) == 127 || WEXITSTATUS(status) == 126);
            return couldNotRun ? platform::notFound : platform::started;
        }
        if (done < 0 && errno != EINTR)
            return platform::started; // reaped elsewhere: it did start
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    platform::reapLater(child);
    return platform::started;
}
