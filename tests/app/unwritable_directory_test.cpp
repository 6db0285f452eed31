// A program directory the program cannot write to is told once at start-up, in the program's
// message box over its window and on standard error; the program goes on.
#include "app/entry.h"
#include "platform/test_hook.h"
#include "platform/window.h"
#include "shell/shell_state.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/without_write_override.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

class UnwritableDirectoryTest : public shell_testing::MainWindowTest {};

TEST_F(UnwritableDirectoryTest, IsToldOnceInTheProgramsBoxAndOnStandardError) {
    const std::string folder = directory_->hostPath();
    ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
    // The toolkit's own box, read and answered once it is on the screen.
    boxes_.reset();
    int shown = 0;
    std::string text;
    std::string caption;
    UINT flags = 0;
    platform::setOpenedHook([&](const platform::OpenedWindow& w) {
        if (w.name == nullptr) {
            ++shown;
            text = platform::openMessageBoxText();
            caption = platform::openMessageBoxCaption();
            flags = platform::openMessageBoxFlags();
            platform::answerMessageBox(IDOK);
        }
    });
    testing::internal::CaptureStderr();
    bool told = false;
    {
        const testing_support::WithoutWriteOverride asTheUser;
        told = tellUnwritableProgramDirectory(mainWindow);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    platform::setOpenedHook(nullptr);
    boxes_ = std::make_unique<testing_support::MessageBoxRecorder>();
    chmod(folder.c_str(), 0700);

    EXPECT_TRUE(told);
    EXPECT_EQ(shown, 1);
    const std::string expected =
        "Quorrel cannot save profiles in " + folder + ": Permission denied.";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(caption, "TARVELIN v.3.1");
    EXPECT_EQ(flags, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    // Once, as the first line (the offscreen toolkit may add notes of its own after it).
    EXPECT_EQ(said.rfind("tarvelin: " + expected + "\n", 0), 0u) << said;
    EXPECT_EQ(said.find("Quorrel cannot", 11), std::string::npos) << said;
    // The program goes on: its window is there and still answers.
    EXPECT_TRUE(IsWindow(mainWindow));
    shell_testing::clickTheSafe();
    pump();
    EXPECT_TRUE(IsWindow(mainWindow));
}

TEST_F(UnwritableDirectoryTest, AWritableDirectoryIsNotMentioned) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(tellUnwritableProgramDirectory(mainWindow));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(boxes_->boxes().empty());
}

} // namespace
