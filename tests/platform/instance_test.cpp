// The entry into a program: the one-copy rule across two processes of the same user, the
// private runtime directory, and a start without a display. The child processes are this test
// program itself, run with a filter for one of the *Child tests below.
#include "platform/instance.h"
#include "platform/message.h"
#include "platform/window.h"
#include "tests/platform/ui_test_support.h"
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr const char* programName = "instancetest";

std::string selfPath() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

QProcess* startChild(const char* test, const QProcessEnvironment& env) {
    auto* p = new QProcess;
    p->setProcessEnvironment(env);
    p->start(QString::fromStdString(selfPath()),
             {QString("--gtest_filter=%1").arg(test), "--gtest_also_run_disabled_tests"});
    return p;
}

// What the second copy saw, reported on standard output for the first.
int16_t secondEntry(HINSTANCE, HINSTANCE previous, const char*, int16_t) {
    WNDCLASS wc{};
    const BOOL found = previous != 0 && GetClassInfo(previous, "ITEST", &wc);
    const HWND first = found ? static_cast<HWND>(wc.cbClsExtra) : 0;
    const BOOL opened = first ? OpenIcon(first) : FALSE;
    const BOOL raised = first ? BringWindowToTop(first) : FALSE;
    std::printf("previous=%d window=%d opened=%d raised=%d\n", previous != 0, first, opened,
                raised);
    std::fflush(stdout);
    return 0;
}

struct FirstCopyResult {
    int childExit = -1;
    std::string childOutput;
    HWND window = 0;
    bool iconicBefore = false;
    bool iconicAfter = true;
};
FirstCopyResult firstResult;

LRESULT plainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProc(w, m, wp, lp);
}

int16_t firstEntry(HINSTANCE instance, HINSTANCE previous, const char*, int16_t) {
    if (previous != 0)
        return 2;
    WNDCLASS wc{};
    wc.lpfnWndProc = plainProc;
    wc.lpszClassName = "ITEST";
    RegisterClass(&wc);
    const HWND w = CreateWindow("ITEST", "First", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0,
                                200, 100, 0, 0, instance, nullptr);
    SetClassWord(w, GCW_CBCLSEXTRA, w);
    ShowWindow(w, SW_SHOWMINIMIZED);
    firstResult.window = w;
    firstResult.iconicBefore = IsIconic(w);
    std::unique_ptr<QProcess> child(
        startChild("InstanceChild.DISABLED_SecondCopy", QProcessEnvironment::systemEnvironment()));
    // The first copy keeps running its loop while the second one asks: the requests are
    // carried out there.
    for (int i = 0; i < 400 && child->state() != QProcess::NotRunning; ++i) {
        MSG msg{};
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        child->waitForFinished(25);
    }
    firstResult.childExit = child->exitCode();
    firstResult.childOutput = child->readAllStandardOutput().toStdString();
    firstResult.iconicAfter = IsIconic(w);
    DestroyWindow(w);
    return 5;
}

class Instance : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        chmod(runtime_.path().toLocal8Bit().constData(), 0700);
        savedRuntime_ = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
        setenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit().constData(), 1);
    }
    void TearDown() override {
        if (savedRuntime_.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", savedRuntime_.c_str(), 1);
    }
    QTemporaryDir runtime_;
    std::string savedRuntime_;
};

TEST_F(Instance, ASecondCopyRestoresAndRaisesTheFirstAndEndsWithZero) {
    char name[] = "instance_test";
    char* argv[] = {name, nullptr};
    const int result = platform::runProgram(1, argv, programName, firstEntry);
    EXPECT_EQ(result, 5); // the entry function's result is the exit code
    EXPECT_TRUE(firstResult.iconicBefore);
    EXPECT_FALSE(firstResult.iconicAfter); // restored by the second copy
    EXPECT_EQ(firstResult.childExit, 0);
    const std::string expected =
        "previous=1 window=" + std::to_string(firstResult.window) + " opened=1 raised=1";
    EXPECT_NE(firstResult.childOutput.find(expected), std::string::npos) << firstResult.childOutput;
}

TEST(InstanceChild, DISABLED_SecondCopy) {
    char name[] = "instance_test";
    char* argv[] = {name, nullptr};
    std::exit(platform::runProgram(1, argv, programName, secondEntry));
}

TEST_F(Instance, AloneTheCopyHasNoPrevious) {
    char name[] = "instance_test";
    char* argv[] = {name, nullptr};
    const int result = platform::runProgram(
        1, argv, "alone", [](HINSTANCE, HINSTANCE previous, const char*, int16_t) -> int16_t {
            return previous == 0 ? 3 : 4;
        });
    EXPECT_EQ(result, 3);
}

TEST_F(Instance, TheRuntimeDirectoryMustBeTheUsersAlone) {
    const std::string mine = runtime_.path().toStdString();
    EXPECT_EQ(platform::privateRuntimeDirectory(), mine);
    chmod(mine.c_str(), 0755); // others may enter: not private
    const std::string fallback = platform::privateRuntimeDirectory();
    EXPECT_NE(fallback, mine);
    ASSERT_FALSE(fallback.empty());
    struct stat st {};
    ASSERT_EQ(lstat(fallback.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, getuid());
    EXPECT_EQ(st.st_mode & 077, 0u);
    chmod(mine.c_str(), 0700);
}

TEST_F(Instance, AnotherUserCannotReachTheSocket) {
    if (getuid() != 0)
        GTEST_SKIP() << "needs to be able to become another user";
    // A first copy listening in the private directory.
    char name[] = "instance_test";
    char* argv[] = {name, nullptr};
    static std::string socketPath;
    socketPath = runtime_.path().toStdString() + "/guarded.copy";
    static int otherUserConnected = -1;
    static int sameUserConnected = -1;
    platform::runProgram(
        1, argv, "guarded", [](HINSTANCE, HINSTANCE, const char*, int16_t) -> int16_t {
            auto connectsToServer = [] {
                const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
                const bool ok =
                    connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
                close(fd);
                return ok;
            };
            sameUserConnected = connectsToServer() ? 1 : 0;
            const pid_t pid = fork();
            if (pid == 0) {
                if (setgid(65534) != 0 || setuid(65534) != 0)
                    _exit(3);
                _exit(connectsToServer() ? 1 : 0);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            otherUserConnected = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return 0;
        });
    EXPECT_EQ(sameUserConnected, 1);
    EXPECT_EQ(otherUserConnected, 0);
}

// A display number that no X server on this machine serves.
std::string unservedDisplay() {
    for (int n = 57;; ++n) {
        const std::string socketPath = "/tmp/.X11-unix/X" + std::to_string(n);
        if (access(socketPath.c_str(), F_OK) != 0)
            return ":" + std::to_string(n);
    }
}

TEST(Start, WithoutADisplayOneLineAndExitCodeOne) {
    const std::string nobody = unservedDisplay();
    struct Case {
        const char* name;
        const char* variable; // nullptr: no display setting at all
        const char* value;
    };
    const Case cases[] = {
        {"no display at all", nullptr, nullptr},
        {"no such platform", "QT_QPA_PLATFORM", "nowhere"},
        {"a display nobody answers", "DISPLAY", nobody.c_str()},
    };
    for (const Case& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        if (c.variable)
            env.insert(c.variable, c.value);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QString::fromStdString(selfPath()), {"--gtest_filter=Start.DISABLED_NoDisplayChild",
                                                     "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(p.waitForFinished(20000)) << c.name;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.name;
        EXPECT_EQ(p.exitCode(), 1) << c.name;
        // The toolkit's own complaints are held back: the one line is all that is said.
        EXPECT_EQ(p.readAllStandardError().toStdString(),
                  "tarvelin: no display found (set DISPLAY or run under a desktop session)\n")
            << c.name;
    }
}

TEST(Start, DISABLED_NoDisplayChild) {
    char name[] = "instance_test";
    char* argv[] = {name, nullptr};
    std::exit(platform::runProgram(
        1, argv, programName,
        [](HINSTANCE, HINSTANCE, const char*, int16_t) -> int16_t { return 9; }));
}
} // namespace
