#include "platform/core_test_hooks.h"
#include "platform/exec.h"
#include "platform/path.h"
#include "tests/support/temp_directory.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using testing_support::DosDirectory;

// Polls for a condition for a few seconds: the started program runs on its own.
template <typename Condition> bool eventually(Condition condition) {
    for (int i = 0; i < 400; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

class ExecTest : public ::testing::Test {
  protected:
    DosDirectory dos;

    // A viewer script that records its arguments, one a line, and then runs `tail`.
    std::string viewer(const std::string& name, const std::string& tail) {
        std::string path = dos.dir().file(name);
        std::ofstream(path) << "#!/bin/sh\n"
                            << "echo $$ > '" << dos.dir().file(name + ".pid") << "'\n"
                            << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                            << dos.dir().file(name + ".args.tmp") << "'\n"
                            << "mv '" << dos.dir().file(name + ".args.tmp") << "' '"
                            << dos.dir().file(name + ".args") << "'\n"
                            << tail << "\n";
        chmod(path.c_str(), 0700);
        return path;
    }

    void TearDown() override {
        unsetenv("QUORREL_VIEWER");
        platform::setDocumentViewer("");
    }
};

TEST_F(ExecTest, WriteStartsTheViewerWithTheHostPathOfItsArgument) {
    setenv("QUORREL_VIEWER", viewer("view", "exit 0").c_str(), 1);
    for (const char* program : {"write.exe", "WRITE.EXE"}) {
        std::filesystem::remove(dos.dir().file("view.args"));
        std::string line = std::string(program) + " C:\\tmp\\my notes;rm -rf x\\tarvelin.wri";
        EXPECT_GE(WinExec(line.c_str(), SW_SHOW), 32) << program;
        ASSERT_TRUE(eventually([&] { return dos.dir().exists("view.args"); }));
        // One argument, spaces and shell characters included, with no shell in between.
        EXPECT_EQ(dos.dir().read("view.args"), "/tmp/my notes;rm -rf x/tarvelin.wri\n");
    }
}

TEST_F(ExecTest, AProgramThatCannotRunIsReported) {
    setenv("QUORREL_VIEWER", dos.dir().file("no-such-viewer").c_str(), 1);
    EXPECT_LT(WinExec("write.exe C:\\x.wri", SW_SHOW), 32);
    unsetenv("QUORREL_VIEWER");
    EXPECT_LT(WinExec("quorrel-no-such-program C:\\x", SW_SHOW), 32);
    EXPECT_LT(WinExec("", SW_SHOW), 32);
    EXPECT_LT(WinExec("   ", SW_SHOW), 32);
}

// Whether the launch of the viewer ending with `tail` was told as failed, after the watch.
bool toldFailed(const std::string& viewerPath) {
    setenv("QUORREL_VIEWER", viewerPath.c_str(), 1);
    const UINT launched = WinExec("write.exe C:\\x.wri", SW_SHOW);
    EXPECT_GE(launched, 32u);
    bool told = false;
    platform::whenLaunchFails(launched, [&] { told = true; });
    const auto end =
        std::chrono::steady_clock::now() + platform::launchWatchTime + std::chrono::seconds(2);
    while (platform::checkLaunches() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return told;
}

TEST_F(ExecTest, AViewerThatGivesUpAtOnceIsToldLaterAndOneThatEndsWellIsNot) {
    struct Case {
        const char* name;
        const char* tail;
        bool failed;
    };
    const Case cases[] = {
        {"cannot-run", "exit 127", true},
        {"no-opener", "exit 3", true}, // the desktop opener with no program for the file
        {"killed", "kill -9 $$", true},
        {"handed-on", "exit 0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toldFailed(viewer(c.name, c.tail)), c.failed) << c.name;
    EXPECT_TRUE(toldFailed("/bin/false"));
}

TEST_F(ExecTest, TheLaunchNeverWaitsForTheViewer) {
    // The viewer gives up once the test has looked: when the file "go" is there (or after ten
    // seconds, should the test never get so far).
    const std::string go = dos.dir().file("go");
    setenv("QUORREL_VIEWER",
           viewer("late", "i=0; while [ ! -e '" + go + "' ] && [ $i -lt 1000 ]; do sleep 0.01; " +
                              "i=$((i+1)); done; exit 3")
               .c_str(),
           1);
    const UINT launched = WinExec("write.exe C:\\x.wri", SW_SHOW);
    EXPECT_GE(launched, 32u);
    bool told = false;
    platform::whenLaunchFails(launched, [&] { told = true; });
    // WinExec came back while the viewer still runs; its failure is told once it ends.
    EXPECT_TRUE(platform::checkLaunches());
    EXPECT_FALSE(told);
    std::ofstream(go) << "";
    EXPECT_TRUE(eventually([&] {
        platform::checkLaunches();
        return told;
    }));
}

TEST_F(ExecTest, ALongRunningViewerIsNotWaitedForAndLeavesNoZombie) {
    setenv("QUORREL_VIEWER", viewer("slow", "exec sleep 30").c_str(), 1);
    auto start = std::chrono::steady_clock::now();
    EXPECT_GE(WinExec("write.exe C:\\x.wri", SW_SHOW), 32);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_TRUE(eventually([&] { return dos.dir().exists("slow.args"); }));
    pid_t child = std::stoi(dos.dir().read("slow.pid"));
    ASSERT_EQ(kill(child, SIGTERM), 0);
    // Once it has ended, it is reaped: not even a zombie stays in the process table.
    EXPECT_TRUE(
        eventually([&] { return !std::filesystem::exists("/proc/" + std::to_string(child)); }));
}

TEST_F(ExecTest, TheViewerComesFromTheEnvironmentThenTheSetting) {
    EXPECT_EQ(platform::test_hooks::documentViewer(), "xdg-open");
    platform::setDocumentViewer("/opt/viewer");
    EXPECT_EQ(platform::test_hooks::documentViewer(), "/opt/viewer");
    setenv("QUORREL_VIEWER", "/usr/bin/other", 1);
    EXPECT_EQ(platform::test_hooks::documentViewer(), "/usr/bin/other");
    setenv("QUORREL_VIEWER", "", 1);
    EXPECT_EQ(platform::test_hooks::documentViewer(), "/opt/viewer");
}

TEST_F(ExecTest, OtherProgramsAreStartedByNameOrDosPath) {
    std::string script = viewer("tool", "exit 0");
    std::string line = platform::dosPath(script) + " C:\\data";
    EXPECT_GE(WinExec(line.c_str(), SW_SHOW), 32);
    ASSERT_TRUE(eventually([&] { return dos.dir().exists("tool.args"); }));
    EXPECT_EQ(dos.dir().read("tool.args"), "/data\n");
}

// A desktop whose xdg-mime runs `body`: the program's own viewer stands for write.exe unless
// that names a program for Write documents in time.
TEST_F(ExecTest, TheDesktopIsAskedForAProgramForWriteDocuments) {
    const std::string bin = dos.dir().file("desktop-bin");
    std::filesystem::create_directories(bin);
    const std::string path = std::getenv("PATH");
    setenv("PATH", (bin + ":" + path).c_str(), 1);
    using std::chrono::milliseconds;
    const struct {
        const char* body;
        bool opens;
        milliseconds answerTime; // how long the answer is waited for
    } cases[] = {
        {"echo libreoffice-writer.desktop", true, platform::mimeAnswerTime},
        {"echo", false, platform::mimeAnswerTime},
        {"echo abiword.desktop; exit 3", false, platform::mimeAnswerTime},
        // No answer: given up after the answer time, here a short one.
        {"exec sleep 30", false, milliseconds(200)},
    };
    for (const auto& c : cases) {
        std::ofstream(bin + "/xdg-mime") << "#!/bin/sh\n" << c.body << "\n";
        chmod((bin + "/xdg-mime").c_str(), 0755);
        platform::setMimeAnswerTimeForTests(c.answerTime);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(platform::test_hooks::desktopOpensWriteDocuments(), c.opens) << c.body;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        platform::setMimeAnswerTimeForTests(platform::mimeAnswerTime);
    }
    std::filesystem::remove(bin + "/xdg-mime");
    setenv("PATH", bin.c_str(), 1); // no xdg-mime at all
    EXPECT_FALSE(platform::test_hooks::desktopOpensWriteDocuments());
    setenv("PATH", path.c_str(), 1);
}

TEST_F(ExecTest, TheOwnViewerShowsTheDocumentOrTellsItCannot) {
    std::vector<std::string> shown;
    bool readable = true;
    platform::setOwnDocumentViewer([&](const std::string& p) {
        shown.push_back(p);
        return readable;
    });
    platform::setDocumentViewer(""); // and no QUORREL_VIEWER
    const std::string bin = dos.dir().file("quiet-desktop");
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/xdg-mime") << "#!/bin/sh\nexit 0\n";
    chmod((bin + "/xdg-mime").c_str(), 0755);
    const std::string path = std::getenv("PATH");
    setenv("PATH", (bin + ":" + path).c_str(), 1);
    EXPECT_GE(WinExec("write.exe C:\\tmp\\tarvelin.wri", SW_SHOW), 32);
    readable = false;
    EXPECT_LT(WinExec("write.exe C:\\tmp\\tarvelin.wri", SW_SHOW), 32);
    EXPECT_EQ(shown, (std::vector<std::string>{"/tmp/tarvelin.wri", "/tmp/tarvelin.wri"}));
    setenv("PATH", path.c_str(), 1);
    platform::setOwnDocumentViewer(nullptr);
}

// The launcher names the installed manual when it could not copy it: that one is opened when
// the program directory has none.
TEST_F(ExecTest, AMissingManualFallsBackToTheInstalledOne) {
    const std::string installed = dos.dir().file("installed.wri");
    std::ofstream(installed) << "manual";
    const std::string copy = dos.dir().file("copy.wri");
    EXPECT_EQ(platform::test_hooks::documentToOpen(copy), copy);
    setenv("QUORREL_MANUAL", installed.c_str(), 1);
    EXPECT_EQ(platform::test_hooks::documentToOpen(copy), installed);
    std::ofstream(copy) << "the copy";
    EXPECT_EQ(platform::test_hooks::documentToOpen(copy), copy);
    setenv("QUORREL_MANUAL", dos.dir().file("gone.wri").c_str(), 1);
    std::filesystem::remove(copy);
    EXPECT_EQ(platform::test_hooks::documentToOpen(copy), copy);
    unsetenv("QUORREL_MANUAL");

    setenv("QUORREL_VIEWER", viewer("view", "exit 0").c_str(), 1);
    setenv("QUORREL_MANUAL", installed.c_str(), 1);
    EXPECT_GE(WinExec(("write.exe " + platform::dosPath(copy)).c_str(), SW_SHOW), 32);
    ASSERT_TRUE(eventually([&] { return dos.dir().exists("view.args"); }));
    EXPECT_EQ(dos.dir().read("view.args"), installed + "\n");
    unsetenv("QUORREL_MANUAL");
}
} // namespace
