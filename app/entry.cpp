#include "app/entry.h"

#include "app/main_window.h"
#include "platform/message.h"
#include "platform/message_box.h"
#include "platform/program_directory.h"
#include "platform/test_hook.h"
#include "platform/text.h"
#include "platform/window.h"
#include "recvault/import/recvault_import.h"
#include "shell/shell_state.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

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

// Says once, in a message box and on standard error, why the program does not start.
int16_t refuseStart(const std::string& message) {
    std::fprintf(stderr, "tarvelin: %s\n", message.c_str());
    MessageBox(0, message.c_str(), appCaptionText, MB_OK | MB_ICONEXCLAMATION);
    return 1;
}
} // namespace

const char* programDirectoryRefusal() {
    // programDirectory holds the DOS form with its terminator.
    switch (platform::checkWorkingDirectory(static_cast<uint16_t>(programDirectory.size()))) {
    case platform::WorkingDirectory::usable:
        return nullptr;
    case platform::WorkingDirectory::unreadable:
        return "Quorrel keeps its files in the directory it is started in, and this one cannot "
               "be read (it may have been removed). Start Quorrel from another directory.";
    case platform::WorkingDirectory::tooLong:
        return "Quorrel keeps its files in the directory it is started in, and the path of "
               "this one is longer than 255 characters. Start Quorrel from a directory with a "
               "shorter path.";
    case platform::WorkingDirectory::misnamed:
        return "Quorrel keeps its files in the directory it is started in, and the path of "
               "this one holds a backslash in a name. Start Quorrel from another directory.";
    }
    return nullptr;
}

std::string boxText(const std::string& utf8) {
    if (auto bytes = platform::utf8ToCp1252(utf8)) {
        return *bytes;
    }
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((c & 0xC0) != 0x80) {
            out += '?';
        }
    }
    return out;
}

bool tellUnwritableProgramDirectory(HWND owner) {
    // The identity the program writes with is the one asked about.
    if (faccessat(AT_FDCWD, ".", W_OK, AT_EACCESS) == 0) {
        return false;
    }
    const std::string reason = std::strerror(errno);
    std::error_code ignored;
    const std::string folder = std::filesystem::current_path(ignored).string();
    const std::string text = "Quorrel cannot save profiles in " + folder + ": " + reason + ".";
    std::fprintf(stderr, "tarvelin: %s\n", text.c_str());
    // Before the window is made the shell state holds no caption yet: the text itself is used.
    MessageBox(owner, boxText(text).c_str(), appCaptionText, MB_OK | MB_ICONEXCLAMATION);
    return true;
}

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
    // A directory whose DOS form programDirectory cannot hold would leave it empty or naming
    // another directory, and the files would go there (the root at worst).
    if (const char* refusal = programDirectoryRefusal()) {
        return refuseStart(refusal);
    }
    // RECVAULT's exports are bound by ordinal before the window that sets the library up exists.
    // Without the library no profile could be saved or opened, and every file operation would
    // fail without a word, so the program does not start.
    if (!rv::bindRecvault()) {
        return refuseStart("The record-file library RECVAULT (librecvault.so) cannot be loaded: " +
                           rv::bindFailure() + ". Quorrel cannot start without it.");
    }
    // Before the window exists: the start-up itself may already fail to make a file there,
    // and its box then follows the reason. Profiles can still be opened.
    tellUnwritableProgramDirectory(0);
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
