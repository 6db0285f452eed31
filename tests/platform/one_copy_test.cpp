// The one-copy server inside one process: the decision by the lock, the requests carried out by
// the loop (not when they arrive), a raise that goes to the open dialog, a client that sends
// lines longer than any request, and clients that stay silent.
#include "platform/instance.h"
#include "platform/qt/native_window.h"
#include "platform/qt/one_copy.h"
#include "tests/platform/ui_test_support.h"
#include "tests/support/raise_log.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace uitest;

namespace {

constexpr const char* name = "copytest";

using testing_support::RaiseLog;

class OneCopyTest : public WindowTest {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::startToolkit());
        registerRecordingClass("COPYTEST");
    }
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(runtime_.isValid());
        chmod(runtime_.path().toLocal8Bit().constData(), 0700);
        saved_ = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
        setenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit().constData(), 1);
    }
    void TearDown() override {
        platform::qt::setIdlePeerTimeForTests(platform::qt::idlePeerMilliseconds);
        if (saved_.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
        WindowTest::TearDown();
    }
    std::string socketPath() const { return runtime_.path().toStdString() + "/" + name + ".copy"; }

    // A plain client of the server.
    int connectClient() const {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        socketPath().copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    }

    QTemporaryDir runtime_;
    std::string saved_;
};

// Lets the toolkit deliver its events for a while, without running the layer's loop.
void toolkitOnly(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs the layer's loop over what is queued, for a while.
void layerLoop(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        MSG msg{};
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        usleep(2000);
    }
}

// The answer line waiting on a client, or "" when none has come.
std::string answerOn(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0)
        return "";
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string("<closed>");
}

enum class Loops { ToolkitOnly, ToolkitAndLayer };

// Lets the toolkit (and the layer's loop) run until an answer line waits on the client, and
// returns it; "" when none has come within a few seconds.
std::string answerAfter(Loops loops, int fd) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, 0) <= 0 && std::chrono::steady_clock::now() < end) {
        toolkitOnly(2);
        if (loops == Loops::ToolkitAndLayer)
            layerLoop(2);
    }
    return answerOn(fd);
}

void sendLine(int fd, const std::string& line) {
    const std::string data = line + "\n";
    ASSERT_EQ(send(fd, data.data(), data.size(), MSG_NOSIGNAL), static_cast<ssize_t>(data.size()));
}

TEST_F(OneCopyTest, TheLockDecidesAndTheLaterCopyBecomesAClient) {
    platform::qt::OneCopy first(name);
    EXPECT_FALSE(first.previousRuns());
    {
        platform::qt::OneCopy second(name);
        EXPECT_TRUE(second.previousRuns());
    }
    struct stat st {};
    ASSERT_EQ(lstat((runtime_.path().toStdString() + "/" + name + ".lock").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(OneCopyTest, ASocketFileLeftBehindDoesNotMakeASecondCopy) {
    // A copy that was killed leaves its socket file; nobody holds the lock any more.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
    platform::qt::OneCopy copy(name);
    EXPECT_FALSE(copy.previousRuns());
    const int client = connectClient(); // and it serves the socket anew
    sendLine(client, "CLASS COPYTEST");
    EXPECT_EQ(answerAfter(Loops::ToolkitOnly, client).rfind("WORD ", 0), 0u);
    close(client);
}

TEST_F(OneCopyTest, WithoutAPlaceToMeetItSaysSoAndRunsAsTheOneCopy) {
    // A private directory whose socket path no Unix socket can have.
    const std::string deep = runtime_.path().toStdString() + "/" + std::string(120, 'd');
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    testing::internal::CaptureStderr();
    platform::qt::OneCopy copy(name);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(copy.previousRuns());
    EXPECT_NE(said.find("copytest: "), std::string::npos) << said;
    EXPECT_NE(said.find("runs as the only one"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

TEST_F(OneCopyTest, ClassRequestsAreAnsweredAndJunkIsRefused) {
    platform::qt::OneCopy copy(name);
    const HWND w = make("COPYTEST", WS_CAPTION, 0, 0, 100, 50);
    SetClassWord(w, GCW_CBCLSEXTRA, w);
    const struct {
        std::string request, answer;
    } cases[] = {
        {"CLASS COPYTEST", "WORD " + std::to_string(w) + "\n"},
        {"CLASS copytest", "WORD " + std::to_string(w) + "\n"},
        {"CLASS NOSUCH", "NONE\n"},
        {"HELLO", "NO\n"},
        {"RAISE 70000", "NO\n"},
    };
    const int client = connectClient();
    for (const auto& c : cases) {
        sendLine(client, c.request);
        EXPECT_EQ(answerAfter(Loops::ToolkitAndLayer, client), c.answer) << c.request;
    }
    close(client);
}

TEST_F(OneCopyTest, ARestoreIsCarriedOutByTheLoopNotWhenItArrives) {
    platform::qt::OneCopy copy(name);
    const HWND w = make("COPYTEST", WS_CAPTION | WS_MINIMIZEBOX, 0, 0, 100, 50);
    ShowWindow(w, SW_SHOWMINIMIZED);
    ASSERT_TRUE(IsIconic(w));
    const int client = connectClient();
    sendLine(client, "OPENICON " + std::to_string(w));
    // The request has arrived, but only the loop may reach the window.
    toolkitOnly(200);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_EQ(answerOn(client), "");
    EXPECT_EQ(answerAfter(Loops::ToolkitAndLayer, client), "OK\n");
    EXPECT_FALSE(IsIconic(w));
    close(client);
}

TEST_F(OneCopyTest, ARaiseWhileADialogIsOpenBringsUpTheDialog) {
    platform::qt::OneCopy copy(name);
    const HWND owner = make("COPYTEST", WS_CAPTION, 0, 0, 200, 100);
    ShowWindow(owner, SW_SHOWNORMAL);
    const HWND dialog = make("COPYTEST", WS_POPUP | WS_CAPTION, 20, 20, 100, 50, owner);
    ShowWindow(dialog, SW_SHOWNORMAL);
    EnableWindow(owner, FALSE); // as DialogBox leaves its owner
    layerLoop(20);
    RaiseLog log;
    const int client = connectClient();
    sendLine(client, "RAISE " + std::to_string(owner));
    EXPECT_EQ(answerAfter(Loops::ToolkitAndLayer, client), "OK\n");
    EXPECT_TRUE(log.saw(platform::qt::widgetOf(dialog)));
    EXPECT_FALSE(log.saw(platform::qt::widgetOf(owner)));
    EnableWindow(owner, TRUE);
    close(client);
}

TEST_F(OneCopyTest, ALineLongerThanAnyRequestCutsTheClientOff) {
    platform::qt::OneCopy copy(name);
    const int flood = connectClient();
    const std::string junk(64 * 1024, 'x');
    std::size_t sent = 0;
    // Far more than any request, and no line end: the server stops reading and hangs up.
    for (int round = 0; round < 200 && sent < 64u * 1024 * 1024; ++round) {
        const ssize_t n = send(flood, junk.data(), junk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN)
            break;
        sent += n > 0 ? static_cast<std::size_t>(n) : 0;
        toolkitOnly(5);
    }
    toolkitOnly(50);
    char buffer[64];
    ssize_t n = 0;
    for (int i = 0; i < 100; ++i) {
        n = recv(flood, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            break;
        toolkitOnly(10);
    }
    EXPECT_LE(n, 0) << "the server hung up";
    EXPECT_NE(n < 0 ? errno : 0, EAGAIN);
    close(flood);
    // The copy goes on serving.
    const int client = connectClient();
    sendLine(client, "CLASS COPYTEST");
    EXPECT_EQ(answerAfter(Loops::ToolkitOnly, client).rfind("WORD ", 0), 0u);
    close(client);
}

TEST_F(OneCopyTest, ClientsBeyondAFewAtOnceAreHungUp) {
    platform::qt::OneCopy copy(name);
    std::vector<int> clients;
    for (int i = 0; i < 48; ++i) {
        clients.push_back(connectClient());
        toolkitOnly(5); // the server takes each in turn
    }
    toolkitOnly(100);
    int hungUp = 0;
    for (int fd : clients) {
        char c = 0;
        hungUp += recv(fd, &c, 1, MSG_DONTWAIT) == 0 ? 1 : 0;
    }
    EXPECT_EQ(hungUp, 16);
    for (int fd : clients)
        close(fd);
    toolkitOnly(100);
    const int client = connectClient(); // the ones that went make room again
    sendLine(client, "CLASS COPYTEST");
    EXPECT_EQ(answerAfter(Loops::ToolkitOnly, client).rfind("WORD ", 0), 0u);
    close(client);
}

TEST_F(OneCopyTest, ASilentClientIsHungUpAndOneThatTalksOrWaitsIsNot) {
    // A shorter idle time than the program's, for the peers of this test.
    constexpr int idleMs = 600;
    platform::qt::setIdlePeerTimeForTests(idleMs);
    platform::qt::OneCopy copy(name);
    const HWND w = make("COPYTEST", WS_CAPTION | WS_MINIMIZEBOX, 0, 0, 100, 50);
    ShowWindow(w, SW_SHOWMINIMIZED);
    const int silent = connectClient();
    const int answered = connectClient(); // asked once, then silent
    const int talking = connectClient();  // sends a byte of a request now and then
    const int waiting = connectClient();  // its request waits for the loop
    sendLine(answered, "CLASS COPYTEST");
    sendLine(waiting, "OPENICON " + std::to_string(w));
    toolkitOnly(50);
    EXPECT_EQ(answerOn(answered).rfind("WORD ", 0), 0u);
    const auto hungUp = [](int fd) {
        char c = 0;
        return recv(fd, &c, 1, MSG_DONTWAIT) == 0;
    };
    // The talking client sends a byte every 100 ms, well within the idle time, until the silent
    // ones are hung up and more than the idle time has passed, or long after that.
    const std::string request = "CLASS COPYTEST";
    const auto start = std::chrono::steady_clock::now();
    const auto idleOver = start + std::chrono::milliseconds(idleMs + 200);
    std::size_t rounds = 0;
    while (rounds + 1 < request.size() &&
           (std::chrono::steady_clock::now() < idleOver || !hungUp(silent) || !hungUp(answered))) {
        ASSERT_EQ(send(talking, &request[rounds], 1, MSG_NOSIGNAL), 1);
        ++rounds;
        toolkitOnly(100);
    }
    EXPECT_GT(std::chrono::steady_clock::now(), idleOver);
    EXPECT_TRUE(hungUp(silent));
    EXPECT_TRUE(hungUp(answered));
    EXPECT_FALSE(hungUp(talking));
    EXPECT_FALSE(hungUp(waiting));
    sendLine(talking, request.substr(rounds));
    EXPECT_EQ(answerAfter(Loops::ToolkitAndLayer, talking).rfind("WORD ", 0), 0u);
    EXPECT_EQ(answerAfter(Loops::ToolkitAndLayer, waiting), "OK\n");
    for (const int fd : {silent, answered, talking, waiting})
        close(fd);
}

} // namespace
