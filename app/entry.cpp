#include "app/entry.h"

#include "app/main_window.h"
#include "shell/shell_state.h"
#include "platform/message.h"
#include "platform/message_box.h"
#include "platform/test_hook.h"
#include "platform/window.h"
#include "recvault/import/recvault_import.h"

#include <cstdio>
#include <cstdlib>

namespace {
// For the start-up benchmark and the tests that start the program: once the main window has
// first been shown painted on the screen, say so on standard output, and with
// QUORREL_EXIT_AFTER_FIRST_PAINT leave through the ordinary close.
void reportFirstPresentation() {
    const bool exitAfter = std::getenv("QUORREL_EXIT_AFTER_FIRST_PAINT") != nullptr;
    if (!exitAfter && std::getenv("QUORREL_REPORT_FIRST_PAINT") == nullptr) {
        return;
    }
    platform::setPresentedHook([exitAfter](HWND window) {
        if (window != mainWindow) {
            return;
        }
        std::fputs("first-paint\n", stdout);
        std::fflush(stdout);
        if (exitAfter) {
            exitConfirmed = 1;
            PostMessage(window, WM_CLOSE, 0, 0);
        }
        // Once is enough; the hook may be replaced while it runs.
        platform::setPresentedHook(nullptr);
    });
}
} // namespace

void handleProgramMessage(MSG* msg) {
    if (TranslateAccelerator(mainWindow, acceleratorTable, msg) != 0) {
        return;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
}

int16_t WinMain(HINSTANCE instance, HINSTANCE previous, const char*, int16_t showCommand) {
    if (previous != 0) {
        // Another copy runs: its class record carries the window it published.
        WNDCLASS first{};
        GetClassInfo(previous, "TARVELIN", &first);
        const auto window = static_cast<HWND>(first.cbClsExtra);
        if (window != 0) {
            OpenIcon(window);
            BringWindowToTop(window);
        }
        return 0;
    }
    // RECVAULT's exports are bound by ordinal before the window that sets the library up exists.
    // Without the library no profile could be saved or opened, and every file operation would
    // fail without a word, so the program does not start.
    if (!rv::bindRecvault()) {
        constexpr const char* message =
            "The record-file library RECVAULT (librecvault.so) cannot be loaded. "
            "Quorrel cannot start without it.";
        std::fprintf(stderr, "tarvelin: %s\n", message);
        MessageBox(0, message, "TARVELIN v.3.1", MB_OK | MB_ICONEXCLAMATION);
        return 1;
    }
    // Before the window exists, so that even a toolkit that shows it at once is heard.
    reportFirstPresentation();
    if (registerMainClass(instance) == 0 || initInstance(instance, showCommand) == 0) {
        rv::unbindRecvault();
        return 0;
    }
    MSG msg{};
    while (GetMessage(&msg, 0, 0, 0) != 0) {
        handleProgramMessage(&msg);
    }
    rv::unbindRecvault();
    return static_cast<int16_t>(msg.wParam);
}
