// The program as a process: one copy per user (a second start hands over to the first and
// ends with 0; that the first copy is really restored and raised is seen from inside it, in
// second_start_raise_test), and one clear line when there is no display.
#include "tests/support/core_limits.h"
#include "tests/support/temp_directory.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Child {
    pid_t pid = -1;
    int out = -1; // standard output and standard error together
};

std::string program() {
    return std::string(std::getenv("QUORREL_BIN_DIR")) + "/tarvelin";
}

Child start(const std::string& directory, const std::vector<std::string>& env) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        if (chdir(directory.c_str()) != 0) {
            _exit(126);
        }
        for (const std::string& e : env) {
            const auto eq = e.find('=');
            if (eq == std::string::npos) {
                unsetenv(e.c_str());
            } else {
                setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
            }
        }
        const std::string p = program();
        execl(p.c_str(), p.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    return Child{pid, pipeFds[0]};
}

// Reads the child's output until `marker` appears or the child closes it; 10 s at most.
std::string readUntil(const Child& c, const std::string& marker) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (text.find(marker) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{c.out, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) {
            continue;
        }
        char buffer[512];
        const ssize_t n = read(c.out, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// The exit code, or -1 when the child did not end within 10 s.
int waitFor(const Child& c) {
    for (int i = 0; i < 1000; ++i) {
        int status = 0;
        if (waitpid(c.pid, &status, WNOHANG) == c.pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        usleep(10000);
    }
    return -1;
}

void stop(const Child& c) {
    kill(c.pid, SIGTERM);
    if (waitFor(c) == -1) {
        kill(c.pid, SIGKILL);
        waitFor(c);
    }
    close(c.out);
}

TEST(ProgramProcess, TheRunningProgramCannotLeaveACoreFile) {
    testing_support::TempDirectory home;
    testing_support::TempDirectory runtime;
    chmod(runtime.path().c_str(), 0700);
    const Child program =
        start(home.path(), {"XDG_RUNTIME_DIR=" + runtime.path(), "QUORREL_REPORT_FIRST_PAINT=1"});
    ASSERT_NE(readUntil(program, "first-paint").find("first-paint"), std::string::npos);
    EXPECT_EQ(testing_support::coreFileLimits(program.pid), "0 0");
    stop(program);
}

TEST(ProgramProcess, ASecondStartHandsOverToTheFirstAndEndsWithZero) {
    testing_support::TempDirectory home;
    testing_support::TempDirectory runtime;
    chmod(runtime.path().c_str(), 0700);
    const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + runtime.path(),
                                          "QUORREL_REPORT_FIRST_PAINT=1"};
    const Child first = start(home.path(), env);
    ASSERT_NE(readUntil(first, "first-paint").find("first-paint"), std::string::npos);

    const Child second = start(home.path(), env);
    EXPECT_EQ(waitFor(second), 0);
    // The second copy made no window of its own: it never painted.
    EXPECT_EQ(readUntil(second, "first-paint").find("first-paint"), std::string::npos);
    close(second.out);
    EXPECT_EQ(kill(first.pid, 0), 0) << "the first copy still runs";
    stop(first);

    // With the first copy gone, a new start is a first copy again.
    const Child third = start(
        home.path(), {"XDG_RUNTIME_DIR=" + runtime.path(), "QUORREL_EXIT_AFTER_FIRST_PAINT=1"});
    EXPECT_NE(readUntil(third, "first-paint").find("first-paint"), std::string::npos);
    EXPECT_EQ(waitFor(third), 0);
    close(third.out);
    // The program directory is the working directory, not the program file's: the empty
    // profile index was made there.
    EXPECT_TRUE(home.exists("PWINDEX.INS"));
}

// Starts copies that wait at a barrier and are let go together, so that they decide in the
// same instant.
std::vector<Child> startTogether(int count, const std::string& directory,
                                 const std::vector<std::string>& env) {
    int gate[2];
    EXPECT_EQ(pipe(gate), 0);
    std::vector<Child> children;
    for (int i = 0; i < count; ++i) {
        int pipeFds[2];
        EXPECT_EQ(pipe(pipeFds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(pipeFds[1], STDOUT_FILENO);
            dup2(pipeFds[1], STDERR_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
            close(gate[1]);
            char go = 0;
            if (read(gate[0], &go, 1) != 0 || chdir(directory.c_str()) != 0) {
                _exit(126);
            }
            for (const std::string& e : env) {
                const auto eq = e.find('=');
                setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
            }
            const std::string p = program();
            execl(p.c_str(), p.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        children.push_back(Child{pid, pipeFds[0]});
    }
    close(gate[0]);
    close(gate[1]); // every copy reads the end of the gate at once
    return children;
}

TEST(ProgramProcess, OfThreeCopiesStartedTogetherExactlyOneStays) {
    testing_support::TempDirectory home;
    testing_support::TempDirectory runtime;
    chmod(runtime.path().c_str(), 0700);
    const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + runtime.path(),
                                          "QUORREL_REPORT_FIRST_PAINT=1"};
    for (int round = 0; round < 3; ++round) {
        std::vector<Child> copies = startTogether(3, home.path(), env);
        // Two hand over and end with 0; the one that stays shows its window.
        std::vector<int> codes(copies.size(), -1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int left = static_cast<int>(copies.size());
        while (left > 1 && std::chrono::steady_clock::now() < deadline) {
            for (std::size_t i = 0; i < copies.size(); ++i) {
                int status = 0;
                if (codes[i] == -1 && waitpid(copies[i].pid, &status, WNOHANG) == copies[i].pid) {
                    codes[i] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                    --left;
                }
            }
            usleep(10000);
        }
        int ended = 0;
        int staying = -1;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            if (codes[i] == -1) {
                staying = static_cast<int>(i);
            } else {
                EXPECT_EQ(codes[i], 0) << "round " << round;
                ++ended;
            }
        }
        EXPECT_EQ(ended, 2) << "round " << round;
        ASSERT_NE(staying, -1) << "round " << round;
        EXPECT_NE(
            readUntil(copies[static_cast<std::size_t>(staying)], "first-paint").find("first-paint"),
            std::string::npos);
        for (std::size_t i = 0; i < copies.size(); ++i) {
            if (codes[i] != -1) {
                EXPECT_EQ(readUntil(copies[i], "first-paint").find("first-paint"),
                          std::string::npos);
                close(copies[i].out);
            } else {
                stop(copies[i]); // every copy that stayed, also when more than one did
            }
        }
    }
}

TEST(ProgramProcess, WithoutADisplayItSaysSoInOneLineAndFails) {
    testing_support::TempDirectory home;
    const Child c = start(home.path(), {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"});
    const std::string text = readUntil(c, "\n\n");
    const int code = waitFor(c);
    close(c.out);
    EXPECT_NE(code, 0);
    EXPECT_NE(code, -1);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
}

} // namespace
