#include "tests/app/shell_fixture.h"

#include "app/image_buttons.h"
#include "app/main_window.h"
#include "app/state/shell_state.h"
#include "platform/message.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "recvault/import/recvault_import.h"
#include "resources/program_resources.h"

namespace shell_testing {

void MainWindowTest::SetUpTestSuite() {
    static bool registered = false;
    if (!registered) {
        registerProgramResources();
        // librecvault.so lies beside the test programs, as it lies beside tarvelin.
        rv::bindRecvault();
        ASSERT_NE(registerMainClass(1), 0);
        registered = true;
    }
}

void MainWindowTest::SetUp() {
    directory_ = std::make_unique<testing_support::DosDirectory>();
    boxes_ = std::make_unique<testing_support::MessageBoxRecorder>();
    exitConfirmed = 0;
    ASSERT_EQ(initInstance(1, SW_SHOW), 1);
    platform::processPendingMessages();
}

void MainWindowTest::TearDown() {
    if (IsWindow(mainWindow)) {
        exitConfirmed = 1;
        SendMessage(mainWindow, WM_CLOSE, 0, 0);
    }
    MSG msg{};
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    }
    mainWindow = 0;
    exitConfirmed = 0;
    dialogActive = 0;
    boxes_.reset();
    directory_.reset();
}

std::vector<WPARAM> MainWindowTest::pumpKeepingClicks() {
    std::vector<WPARAM> clicks;
    MSG msg{};
    for (int guard = 0; guard < 10000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++guard) {
        if (msg.message == WM_QUIT) {
            break;
        }
        if (msg.message == WM_COMMAND && msg.lParam == 9999) {
            clicks.push_back(msg.wParam);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return clicks;
}

COLORREF MainWindowTest::pixel(int16_t x, int16_t y) const {
    COLORREF c = 0xFFFFFFFF;
    EXPECT_TRUE(platform::clientPixel(mainWindow, x, y, &c));
    return c;
}

bool MainWindowTest::drawnPressed(int16_t left, int16_t top) const {
    const COLORREF c = pixel(static_cast<int16_t>(left + 1), static_cast<int16_t>(top + 1));
    EXPECT_TRUE(c == RGB(0, 0, 0) || c == RGB(255, 255, 255)) << std::hex << c;
    return c == RGB(0, 0, 0);
}

} // namespace shell_testing
