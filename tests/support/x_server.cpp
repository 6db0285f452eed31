/*
 * Xvfb picks its own free display number and reports it through a pipe. SetUp blocks until that
 * number arrives, then puts it in the process environment, which programs forked later inherit.
 * TearDown ends the server by the pid SetUp kept.
 */
#include "tests/support/x_server.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

namespace testing_support {
namespace {
std::string& theDisplay() {
    static std::string display;
    return display;
}
} // namespace

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    // With "/bin:/usr/bin", the last search finds no colon, so `to` is clamped to 13 and `from`
    // becomes 14, past the size, which ends the loop.
    while (from <= dirs.size()) {
        const std::size_t to = std::min(dirs.find(':', from), dirs.size());
        if (access((dirs.substr(from, to - from) + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
        from = to + 1;
    }
    return false;
}

pid_t startProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& env,
                   int keepOpen) {
    const pid_t child = fork();
    if (child == 0) {
        for (const std::string& e : env) {
            // putenv keeps the pointer itself; the child's copy of `env` lives until the exec.
            putenv(const_cast<char*>(e.c_str()));
        }
        const int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, STDIN_FILENO);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        for (int fd = 3; fd < 1024; ++fd) {
            if (fd != keepOpen) {
                close(fd);
            }
        }
        std::vector<char*> argv;
        for (const std::string& a : arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when the exec fails; _exit skips the exit handlers and stream buffers
        // copied from the test.
        _exit(127);
    }
    return child;
}

void stopProgram(pid_t& child) {
    // kill would take -1 as every process it may signal and 0 as the caller's own group.
    if (child > 0) {
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
    }
    child = -1;
}

void XServer::SetUp() {
    if (!onPath("Xvfb")) {
        return;
    }
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // Never reset: an X server starts afresh when its last client goes.
    server_ = startProgram({"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0",
                            "1024x768x24", "-nolisten", "tcp", "-noreset"},
                           {}, ends[1]);
    // While this write end stayed open, the read below would never see end of file if Xvfb died
    // early.
    close(ends[1]);
    std::string number;
    char c = 0;
    while (read(ends[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(ends[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    theDisplay() = ":" + number;
    setenv("DISPLAY", theDisplay().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // No session bus: without one the toolkit would have a bus started for the display, which
    // would outlive the test, and a screen readers' bus with it.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quorrel-test-no-bus", 1);
}

void XServer::TearDown() {
    stopProgram(server_);
}

const std::string& XServer::display() {
    return theDisplay();
}

} // namespace testing_support
