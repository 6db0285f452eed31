// The copy's note on a real X server (Xvfb of its own): without a clipboard manager it says when
// the clipboard is cleared; with parcellite running on the display, which keeps copies whatever
// the secret hint says, or with a program owning the selection CLIPBOARD_MANAGER, it adds that a
// clipboard manager may keep a copy.
#include "app/panel_commands.h"
#include "platform/clipboard.h"
#include "platform/clipboard_managers.h"
#include "platform/message.h"
#include "platform/tooltip.h"
#include "shell/shell_state.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/temp_directory.h"
#include "tests/support/x_server.h"

#include <QGuiApplication>
#include <Qt>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using shell_testing::MainWindowTest;

constexpr const char* kPlainNote = "Copied. The clipboard is cleared in 30 seconds.";
constexpr const char* kManagerNote =
    "Copied. The clipboard is cleared in 30 seconds. A clipboard manager may keep a copy.";

using testing_support::onPath;
using testing_support::startProgram;
using testing_support::stopProgram;
using testing_support::XServer;

[[maybe_unused]] ::testing::Environment* const theServer =
    ::testing::AddGlobalTestEnvironment(new XServer);

class ClipboardManagerTest : public MainWindowTest {
  protected:
    static void SetUpTestSuite() {
        if (!XServer::display().empty()) {
            MainWindowTest::SetUpTestSuite();
        }
    }
    void SetUp() override {
        if (XServer::display().empty()) {
            GTEST_SKIP() << "no Xvfb";
        }
        MainWindowTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb");
    }
    void TearDown() override {
        stopProgram(manager_);
        if (!XServer::display().empty()) {
            platform::clearCopiedSecret();
            MainWindowTest::TearDown();
        }
    }
    std::string copyNote() {
        copyLine(2);
        EXPECT_TRUE(platform::clipboardHoldsCopy());
        return platform::lastNote();
    }

    pid_t manager_ = -1;
};

TEST_F(ClipboardManagerTest, WithoutAManagerTheNoteSaysNothingOfOne) {
    EXPECT_EQ(copyNote(), kPlainNote);
}

TEST_F(ClipboardManagerTest, ParcelliteOnTheDisplayIsTold) {
    if (!onPath("parcellite")) {
        GTEST_SKIP() << "parcellite is not installed";
    }
    const testing_support::TempDirectory home;
    manager_ = startProgram({"parcellite", "--no-icon"},
                            {"HOME=" + home.path(), "DISPLAY=" + XServer::display(),
                             "XDG_CONFIG_HOME=" + home.path() + "/config",
                             "XDG_DATA_HOME=" + home.path() + "/data"});
    ASSERT_GT(manager_, 0);
    // Once it runs as parcellite (after exec) it is found.
    for (int i = 0; i < 200; ++i) {
        const auto names = platform::hintIgnoringManagers("DISPLAY", XServer::display());
        if (std::find(names.begin(), names.end(), "parcellite") != names.end()) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_EQ(copyNote(), kManagerNote);
    int status = 0;
    EXPECT_EQ(waitpid(manager_, &status, WNOHANG), 0) << "parcellite has ended";
    stopProgram(manager_);
    EXPECT_EQ(copyNote(), kPlainNote);
}

TEST_F(ClipboardManagerTest, AnOwnerOfTheManagersSelectionIsTold) {
    // Another client of the X server takes CLIPBOARD_MANAGER, as a desktop's manager does.
    xcb_connection_t* other = xcb_connect(XServer::display().c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
    const xcb_window_t window = xcb_generate_id(other);
    xcb_create_window(other, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const char* name = "CLIPBOARD_MANAGER";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        other, xcb_intern_atom(other, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    ASSERT_NE(atom, nullptr);
    xcb_set_selection_owner(other, window, atom->atom, XCB_CURRENT_TIME);
    std::free(atom);
    // A round trip: the server has made it the owner by the time it answers.
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    EXPECT_EQ(copyNote(), kManagerNote);
    xcb_disconnect(other); // the selection goes with its owner, once the server has seen it go
    for (int i = 0; i < 200 && platform::clipboardManagerMayKeepCopies(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(copyNote(), kPlainNote);
}

} // namespace
