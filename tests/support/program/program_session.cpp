#include "tests/support/program/program_session.h"

#include "app/main_window.h"
#include "platform/instance.h"
#include "platform/message.h"
#include "platform/window.h"
#include "recvault/import/recvault_import.h"
#include "resources/program_resources.h"
#include "shell/shell_state.h"

#include <gtest/gtest.h>

namespace testing_support {

void prepareProgramOnce() {
    static bool ready = false;
    if (ready) {
        return;
    }
    ASSERT_TRUE(platform::startToolkit());
    registerProgramResources();
    ASSERT_TRUE(rv::bindRecvault());
    ASSERT_NE(registerMainClass(1), 0);
    ready = true;
}

void closeProgram() {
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
}

} // namespace testing_support
