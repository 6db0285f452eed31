// The entry into a program: the one-copy rule across two processes of the same user, the
// directory where the copies meet, and a start without a display. The child processes are this test
// program itself, run with a filter for one of the *Child tests below.
#include "platform/instance.h"
#include "platform/message.h"
#include "platform/qt/one_copy.h"
#include "platform/window.h"
#include "tests/platform/ui_test_support.h"
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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
// Connections the first copy's own socket gets before the second copy starts, which then send
// nothing; and how many of them the first copy has hung up on by then.
int idlePeersBeforeSecond = 0;
int idlePeersHungUp = 0;

int connectTo(const std::string& socketPath) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Runs the loop for a while, as the first copy does between requests.
void runLoopFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        MSG msg{};
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        usleep(2000);
    }
}

// Fills the first copy's places for peers with connections that send nothing, and waits until
// they have been silent for longer than a peer may be (a short time for them; the second copy
// has the usual time) and hung up, or long past that. They stay open until the second copy has
// ended, and are returned.
std::vector<int> holdIdlePeers() {
    if (idlePeersBeforeSecond == 0)
        return {};
    const std::string socketPath =
        platform::oneCopyDirectory() + "/" + std::string(programName) + ".copy";
    constexpr int idleMs = 300;
    platform::qt::setIdlePeerTimeForTests(idleMs);
    std::vector<int> idle;
    for (int i = 0; i < idlePeersBeforeSecond; ++i) {
        idle.push_back(connectTo(socketPath));
        runLoopFor(std::chrono::milliseconds(2));
    }
    const auto hungUp = [&idle] {
        int n = 0;
        for (const int fd : idle) {
            char c = 0;
            n += fd >= 0 && recv(fd, &c, 1, MSG_DONTWAIT) == 0 ? 1 : 0;
        }
        return n;
    };
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(platform::qt::idlePeerMilliseconds + 5000);
    runLoopFor(std::chrono::milliseconds(idleMs));
    while (hungUp() < idlePeersBeforeSecond && std::chrono::steady_clock::now() < end)
        runLoopFor(std::chrono::milliseconds(20));
    platform::qt::setIdlePeerTimeForTests(platform::qt::idlePeerMilliseconds);
    idlePeersHungUp = hungUp();
    return idle;
}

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
    const std::vector<int> idle = holdIdlePeers();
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
    for (const int fd : idle)
        close(fd);
    return 5;
}

// An environment variable set for the span of a test, and put back as it was.
class Variable {
  public:
    explicit Variable(const char* name) : name_(name) {
        const char* value = std::getenv(name);
        had_ = value != nullptr;
        saved_ = had_ ? value : "";
    }
    ~Variable() {
        if (had_)
            setenv(name_, saved_.c_str(), 1);
        else
            unsetenv(name_);
    }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;
    void set(const std::string& value) const { setenv(name_, value.c_str(), 1); }
    void unset() const { unsetenv(name_); }

  private:
    const char* name_;
    bool had_ = false;
    std::string saved_;
};

// A private runtime directory, a home and a state folder of the test's own, so that neither
// parallel tests nor other runs on the machine meet its copies.
class Instance : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        ASSERT_TRUE(folders_.isValid());
        chmod(runtime_.path().toLocal8Bit().constData(), 0700);
        runtimeVariable_.set(runtime_.path().toStdString());
        home_ = folders_.path().toStdString() + "/home";
        state_ = folders_.path().toStdString() + "/state";
        mkdir(home_.c_str(), 0700);
        homeVariable_.set(home_);
        stateVariable_.set(state_);
    }
    void TearDown() override {
        idlePeersBeforeSecond = 0;
        idlePeersHungUp = 0;
    }
    // Runs the first copy, which starts the second, and checks that the second found and
    // raised it.
    void expectOneCopy() const {
        char name[] = "instance_test";
        char* argv[] = {name, nullptr};
        EXPECT_EQ(platform::runProgram(1, argv, programName, firstEntry), 5);
        EXPECT_EQ(firstResult.childExit, 0);
        const std::string expected =
            "previous=1 window=" + std::to_string(firstResult.window) + " opened=1 raised=1";
        EXPECT_NE(firstResult.childOutput.find(expected), std::string::npos)
            << firstResult.childOutput;
    }
    QTemporaryDir runtime_;
    QTemporaryDir folders_;
    std::string home_;
    std::string state_;
    Variable runtimeVariable_{"XDG_RUNTIME_DIR"};
    Variable homeVariable_{"HOME"};
    Variable stateVariable_{"XDG_STATE_HOME"};
};

TEST_F(Instance, ASecondCopyRestoresAndRaisesTheFirstAndEndsWithZero) {
    expectOneCopy(); // the entry function's result is the exit code
    EXPECT_TRUE(firstResult.iconicBefore);
    EXPECT_FALSE(firstResult.iconicAfter); // restored by the second copy
}

TEST_F(Instance, IdleConnectionsDoNotKeepASecondCopyFromRaisingTheFirst) {
    // As many silent connections as the first copy takes peers at once.
    idlePeersBeforeSecond = 32;
    expectOneCopy();
    EXPECT_EQ(idlePeersHungUp, 32);
    EXPECT_FALSE(firstResult.iconicAfter);
}

TEST_F(Instance, WithoutAPrivateRuntimeDirectoryTheCopiesMeetInTheStateFolder) {
    chmod(runtime_.path().toLocal8Bit().constData(), 0755); // others may enter: not private
    expectOneCopy();
    struct stat st {};
    ASSERT_EQ(lstat((state_ + "/quorrel/" + programName + ".lock").c_str(), &st), 0);
    EXPECT_EQ(lstat((runtime_.path().toStdString() + "/" + programName + ".lock").c_str(), &st),
              -1);
}

TEST_F(Instance, AnotherUsersFolderInTmpDoesNotMakeASecondCopy) {
    // Another user has made /tmp/quorrel-<uid> first. The child sees a /tmp of its own, so that
    // nothing on the machine is touched, and it needs the rights to make one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    env.remove("XDG_STATE_HOME");
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QString::fromStdString(selfPath()),
                {"--gtest_filter=InstanceChild.DISABLED_FirstBesideAnotherUsersTmpFolder",
                 "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const std::string output = child.readAllStandardOutput().toStdString();
    if (child.exitCode() == 77)
        GTEST_SKIP() << "no rights to give a child a /tmp of its own, or the test lies in /tmp";
    EXPECT_EQ(child.exitCode(), 0) << output << child.readAllStandardError().toStdString();
    EXPECT_NE(output.find("one copy in the state folder"), std::string::npos) << output;
}

TEST(InstanceChild, DISABLED_FirstBesideAnotherUsersTmpFolder) {
    const uid_t other = getuid() == 65534 ? 65533 : 65534;
    // The second copy is this program started again, which a /tmp of the child's own would
    // hide when the build lies under /tmp (as a package build in a temporary folder does).
    if (selfPath().rfind("/tmp/", 0) == 0)
        std::exit(77);
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
        mount("quorrel-test", "/tmp", "tmpfs", 0, "mode=1777") != 0)
        std::exit(77);
    const std::string theirs = "/tmp/quorrel-" + std::to_string(getuid());
    if (mkdir(theirs.c_str(), 0777) != 0 || chmod(theirs.c_str(), 0777) != 0 ||
        chown(theirs.c_str(), other, other) != 0)
        std::exit(77);
    const std::string home = "/tmp/home";
    mkdir(home.c_str(), 0700);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_STATE_HOME");
    char name[] = "instance_test";
    char* argv[] = {name, nullptr};
    const int result = platform::runProgram(1, argv, programName, firstEntry);
    const std::string raised =
        "previous=1 window=" + std::to_string(firstResult.window) + " opened=1 raised=1";
    struct stat st {};
    const bool inState =
        lstat((home + "/.local/state/quorrel/" + programName + ".lock").c_str(), &st) == 0;
    const bool inTheirs = lstat((theirs + "/" + programName + ".lock").c_str(), &st) == 0;
    std::printf("%s\n%s\n", firstResult.childOutput.c_str(),
                result == 5 && firstResult.childOutput.find(raised) != std::string::npos &&
                        inState && !inTheirs
                    ? "one copy in the state folder"
                    : "two copies");
    std::fflush(stdout);
    std::exit(0);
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

TEST_F(Instance, TheCopiesMeetInTheRuntimeDirectoryOrElseTheStateFolder) {
    const std::string runtime = runtime_.path().toStdString();
    EXPECT_EQ(platform::oneCopyDirectory(), runtime);
    struct Case {
        const char* name;
        mode_t runtimeMode;
        const char* stateHome; // nullptr: not set
        std::string expected;
    };
    const Case cases[] = {
        {"runtime directory others may enter", 0755, state_.c_str(), state_ + "/quorrel"},
        {"state folder not set", 0755, nullptr, home_ + "/.local/state/quorrel"},
        {"state folder not absolute", 0711, "state", home_ + "/.local/state/quorrel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chmod(runtime.c_str(), c.runtimeMode);
        if (c.stateHome)
            stateVariable_.set(c.stateHome);
        else
            stateVariable_.unset();
        EXPECT_EQ(platform::oneCopyDirectory(), c.expected);
        struct stat st {};
        ASSERT_EQ(lstat(c.expected.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, getuid());
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    // Without a runtime directory at all, and a folder of the user's own that others could
    // enter is closed to them.
    runtimeVariable_.unset();
    stateVariable_.set(state_);
    chmod((state_ + "/quorrel").c_str(), 0755);
    EXPECT_EQ(platform::oneCopyDirectory(), state_ + "/quorrel");
    struct stat st {};
    ASSERT_EQ(lstat((state_ + "/quorrel").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(Instance, AStateFolderThatIsNotTheUsersOwnIsRefused) {
    runtimeVariable_.unset();
    const std::string own = state_ + "/quorrel";
    const std::string elsewhere = folders_.path().toStdString() + "/elsewhere";
    mkdir(state_.c_str(), 0700);
    mkdir(elsewhere.c_str(), 0700);
    struct Case {
        const char* name;
        std::function<bool()> make; // false: cannot be made here
    };
    const Case cases[] = {
        {"a link to a private folder",
         [&] { return symlink(elsewhere.c_str(), own.c_str()) == 0; }},
        {"a file", [&] { return close(open(own.c_str(), O_CREAT | O_WRONLY, 0600)) == 0; }},
        {"another user's folder",
         [&] {
             return getuid() == 0 && mkdir(own.c_str(), 0700) == 0 &&
                    chown(own.c_str(), 65534, 65534) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.make()) {
            std::printf("skipped: %s\n", c.name);
            continue;
        }
        EXPECT_EQ(platform::oneCopyDirectory(), "");
        // The program still runs, as the one copy, and says why.
        testing::internal::CaptureStderr();
        char name[] = "instance_test";
        char* argv[] = {name, nullptr};
        EXPECT_EQ(platform::runProgram(1, argv, "alone",
                                       [](HINSTANCE, HINSTANCE previous, const char*,
                                          int16_t) -> int16_t { return previous == 0 ? 3 : 4; }),
                  3);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("runs as the only one"), std::string::npos) << said;
        std::filesystem::remove(own);
    }
    struct stat st {};
    EXPECT_EQ(lstat((elsewhere + "/alone.lock").c_str(), &st), -1);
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
    platform::runProgram(1, argv, "guarded",
                         [](HINSTANCE, HINSTANCE, const char*, int16_t) -> int16_t {
                             auto connectsToServer = [] {
                                 const int fd = connectTo(socketPath);
                                 if (fd >= 0)
                                     close(fd);
                                 return fd >= 0;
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
