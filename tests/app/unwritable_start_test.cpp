// A start in a program directory that cannot be written to: the reason is told first, before
// the window is made (whose start-up may itself fail to make a file there), and the program
// goes on to its window.
#include "app/entry.h"
#include "platform/instance.h"
#include "resources/program_resources.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_directory.h"
#include "tests/support/without_write_override.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

TEST(UnwritableStart, TheReasonComesFirstAndTheProgramGoesOnToItsWindow) {
    ASSERT_TRUE(platform::startToolkit());
    registerProgramResources();
    testing_support::DosDirectory directory;
    const std::string folder = directory.hostPath();
    ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
    // The program closes itself once its window is painted.
    setenv("QUORREL_EXIT_AFTER_FIRST_PAINT", "1", 1);
    testing_support::MessageBoxRecorder boxes;
    testing::internal::CaptureStdout();
    int16_t code = -1;
    {
        const testing_support::WithoutWriteOverride asTheUser;
        code = WinMain(1, 0, "", SW_SHOWNORMAL);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    unsetenv("QUORREL_EXIT_AFTER_FIRST_PAINT");
    chmod(folder.c_str(), 0700);

    EXPECT_EQ(code, 0);
    EXPECT_NE(out.find("first-paint"), std::string::npos) << out;
    const std::string notice = "Quorrel cannot save profiles in " + folder + ": Permission denied.";
    const std::vector<std::string> texts = boxes.texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), notice);
    EXPECT_EQ(boxes.boxes().front().caption, "TARVELIN v.3.1");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), notice), 1);
}

} // namespace
