#pragma once
// The real main window, made in a fresh program directory for each test and closed again.
#include "platform/types.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace shell_testing {

class MainWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Handles queued messages one by one; WM_COMMAND messages posted with lParam 9999 (the
    // image buttons' clicks) are recorded instead of dispatched.
    std::vector<WPARAM> pumpKeepingClicks();
    // Whether the image button whose rectangle starts at (left, top) is drawn pressed: its
    // inner top-left corner is black when pressed, white when released.
    bool drawnPressed(int16_t left, int16_t top) const;
    COLORREF pixel(int16_t x, int16_t y) const;

    std::unique_ptr<testing_support::DosDirectory> directory_;
    std::unique_ptr<testing_support::MessageBoxRecorder> boxes_;
};

} // namespace shell_testing
