#include "tests/e2e/journey_fixture.h"

#include "app/main_window.h"
#include "platform/message.h"
#include "platform/paint.h"
#include "platform/test_hook.h"
#include "platform/ui/dialog_state.h"
#include "platform/window.h"
#include "profiles/document_state.h"
#include "shell/shell_state.h"
#include "tests/support/program/program_session.h"

#include <cstdlib>
#include <filesystem>

namespace journeys {

void JourneyTest::SetUpTestSuite() {
    testing_support::prepareProgramOnce();
}

void JourneyTest::SetUp() {
    directory_ = std::make_unique<testing_support::DosDirectory>();
    boxes_ = std::make_unique<testing_support::MessageBoxRecorder>();
    exitConfirmed = 0;
    // Each journey is a fresh start of the program.
    documentState = DocumentState{};
    platform::setOpenedHook([this](const platform::OpenedWindow& w) {
        if (!w.name) {
            return;
        }
        opened_.emplace_back(w.name);
        if (steps_.empty()) {
            ADD_FAILURE() << "no step for the dialog " << w.name;
            EndDialog(w.window, -1);
            return;
        }
        auto [name, step] = std::move(steps_.front());
        steps_.pop_front();
        EXPECT_EQ(name, w.name);
        step(w.window);
        gui::settle();
        // A step that left its dialog open (a failed assertion) would hang the journey.
        if (const platform::ui::DialogState* d = platform::ui::dialogState(w.window);
            d && !d->ended) {
            ADD_FAILURE() << "the step left " << w.name << " open";
            EndDialog(w.window, -1);
        }
    });
    ASSERT_EQ(initInstance(1, SW_SHOW), 1);
    gui::settle();
}

void JourneyTest::TearDown() {
    platform::setOpenedHook({});
    testing_support::closeProgram();
    boxes_.reset();
    directory_.reset();
}

void JourneyTest::command(UINT id, std::deque<std::pair<std::string, Step>> steps) {
    act([id] { SendMessage(mainWindow, WM_COMMAND, static_cast<WPARAM>(id), 0); },
        std::move(steps));
}

void JourneyTest::act(const std::function<void()>& action,
                      std::deque<std::pair<std::string, Step>> steps) {
    steps_ = std::move(steps);
    action();
    gui::settle();
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " dialog(s) did not open";
    steps_.clear();
}

std::string JourneyTest::caption() const {
    char buffer[128] = {};
    GetWindowText(mainWindow, buffer, sizeof buffer);
    return buffer;
}

void JourneyTest::screenshot(HWND dialog, const std::string& name) {
    const char* dir = std::getenv("QUORREL_SCREENSHOT_DIR");
    if (!dir) {
        return;
    }
    std::filesystem::create_directories(dir);
    const std::string path = std::string(dir) + "/" + name + ".png";
    EXPECT_TRUE(platform::saveWindowImage(dialog, path.c_str())) << path;
}

std::string indexRecord(const std::string& name, const std::string& fileName) {
    std::string record(44, '\0');
    record.replace(0, name.size(), name);
    record.replace(31, fileName.size(), fileName);
    return record;
}

} // namespace journeys
