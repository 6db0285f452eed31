#pragma once
// The real program in a fresh program directory, on the offscreen platform, with every dialog
// that opens handed to the next step of a script, and every message box answered and recorded.
#include "platform/types.h"
#include "tests/e2e/gui_driver.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_directory.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace journeys {

// What to do in one dialog: drive its widgets; it must end the dialog before it returns.
using Step = std::function<void(HWND dialog)>;

class JourneyTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Carries out a main-window command; the dialogs it opens take the steps in order, and the
    // template name of each must be the one the step expects.
    void command(UINT id, std::deque<std::pair<std::string, Step>> steps = {});
    // As command, for what the user does on the main window itself (keys, the menu bar).
    void act(const std::function<void()>& action, std::deque<std::pair<std::string, Step>> steps);
    // The names of the dialogs opened so far, in order.
    const std::vector<std::string>& opened() const { return opened_; }
    std::string caption() const;
    std::string file(const std::string& name) const { return directory_->dir().read(name); }
    bool exists(const std::string& name) const { return directory_->dir().exists(name); }
    // Saves the dialog as a PNG under the screenshot folder, named after the template.
    static void screenshot(HWND dialog, const std::string& name);

    std::unique_ptr<testing_support::DosDirectory> directory_;
    std::unique_ptr<testing_support::MessageBoxRecorder> boxes_;

  private:
    std::deque<std::pair<std::string, Step>> steps_;
    std::vector<std::string> opened_;
};

// The 44-byte index record of a name and a file name.
std::string indexRecord(const std::string& name, const std::string& fileName);

} // namespace journeys
