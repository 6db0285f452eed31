// A second start of the real program while this process is the first copy: the main window is
// really restored and raised, and while a message box or a modal dialog is open, that one comes
// to the front instead of its disabled owner.
#include "tests/app/shell_fixture.h"

#include "app/entry.h"
#include "platform/message.h"
#include "platform/message_box.h"
#include "platform/qt/message_box_qt.h"
#include "platform/qt/native_window.h"
#include "platform/qt/one_copy.h"
#include "platform/test_hook.h"
#include "platform/window.h"
#include "shell/shell_state.h"

#include "tests/support/raise_log.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace shell_testing {
namespace {

using testing_support::RaiseLog;

// The real program started a second time, as a child process.
struct SecondStart {
    pid_t pid = -1;
    int code = -1; // exit code once ended
    explicit SecondStart(const std::string& directory) {
        pid = fork();
        if (pid == 0) {
            if (chdir(directory.c_str()) != 0)
                _exit(126);
            const std::string p = std::string(std::getenv("QUORREL_BIN_DIR")) + "/tarvelin";
            execl(p.c_str(), p.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    bool ended() {
        int status = 0;
        if (code == -1 && waitpid(pid, &status, WNOHANG) == pid)
            code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return code != -1;
    }
};

class SecondStartTest : public MainWindowTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.path().size() > 0);
        chmod(runtime_.path().c_str(), 0700);
        saved_ = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
        setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
        MainWindowTest::SetUp();
        copy_ = std::make_unique<platform::qt::OneCopy>("TARVELIN");
        ASSERT_FALSE(copy_->previousRuns());
    }
    void TearDown() override {
        platform::setOpenedHook(nullptr);
        copy_.reset();
        MainWindowTest::TearDown();
        if (saved_.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
    }
    // Runs the program's loop until the second start has ended (20 s at most).
    void runUntilEnded(SecondStart& second) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!second.ended() && std::chrono::steady_clock::now() < deadline) {
            pump();
            usleep(2000);
        }
    }
    // Calls `then` from the toolkit's loop once the second start has ended.
    static void whenEnded(SecondStart& second, std::function<void()> then) {
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, timer, [timer, &second, then] {
            if (!second.ended())
                return;
            timer->stop();
            timer->deleteLater();
            then();
        });
        timer->start(10);
    }

    testing_support::TempDirectory runtime_;
    testing_support::TempDirectory elsewhere_;
    std::string saved_;
    std::unique_ptr<platform::qt::OneCopy> copy_;
};

TEST_F(SecondStartTest, TheMinimisedMainWindowIsRestoredAndRaised) {
    ShowWindow(mainWindow, SW_SHOWMINIMIZED);
    pump();
    QWidget* frame = platform::qt::widgetOf(mainWindow);
    ASSERT_TRUE(IsIconic(mainWindow));
    RaiseLog log;
    SecondStart second(elsewhere_.path());
    runUntilEnded(second);
    EXPECT_EQ(second.code, 0);
    EXPECT_FALSE(IsIconic(mainWindow));
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_TRUE(log.saw(frame));
}

TEST_F(SecondStartTest, DuringAMessageBoxTheBoxIsRaised) {
    platform::setMessageBoxHandler(nullptr); // the real box, not the recorder's answers
    RaiseLog log;
    SecondStart* second = nullptr;
    bool boxRaised = false;
    bool ownerRaised = true;
    platform::setOpenedHook([&](const platform::OpenedWindow& w) {
        if (w.name != nullptr)
            return;
        log.raised.clear();
        second = new SecondStart(elsewhere_.path());
        // The box stays open while the second start asks; its own loop answers.
        whenEnded(*second, [&] {
            boxRaised = log.sawMessageBox();
            ownerRaised = log.saw(platform::qt::widgetOf(mainWindow));
            platform::answerMessageBox(IDOK);
        });
    });
    MessageBox(mainWindow, "Waiting", "TARVELIN v.3.1", MB_OK | MB_ICONINFORMATION);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->code, 0);
    EXPECT_TRUE(boxRaised);
    EXPECT_FALSE(ownerRaised);
    delete second;
}

TEST_F(SecondStartTest, DuringAModalDialogTheDialogIsRaised) {
    RaiseLog log;
    SecondStart* second = nullptr;
    bool dialogRaised = false;
    bool ownerRaised = true;
    platform::setOpenedHook([&](const platform::OpenedWindow& w) {
        if (w.name == nullptr)
            return;
        log.raised.clear();
        second = new SecondStart(elsewhere_.path());
        const HWND dialog = w.window;
        whenEnded(*second, [&, dialog] {
            dialogRaised = log.saw(platform::qt::widgetOf(dialog));
            ownerRaised = log.saw(platform::qt::widgetOf(mainWindow));
            clickButton(dialog, 1);
        });
    });
    PostMessage(mainWindow, WM_COMMAND, IDM_ABOUT, 0);
    pump();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->code, 0);
    EXPECT_TRUE(dialogRaised);
    EXPECT_FALSE(ownerRaised);
    EXPECT_TRUE(IsWindowEnabled(mainWindow));
    delete second;
}

} // namespace
} // namespace shell_testing
