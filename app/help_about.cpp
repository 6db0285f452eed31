#include "app/help_about.h"

#include "generator/engines/random_source.h"
#include "platform/dialog.h"
#include "platform/exec.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "shell/shell_state.h"

#include <array>
#include <string_view>

namespace {
constexpr UINT kExitHelp = 1;
constexpr UINT kUserManual = 3;
constexpr UINT kOk = 1;

// The heading of the technical text; the text below it tells how the classic generator draws.
constexpr std::string_view kTechnicalHeading = "Technical documentation";

// Under the system's generator the technical text tells what draws now.
void tellTheGeneratorInUse(HWND dialog) {
    if (currentRandomSource() != RandomSource::system) {
        return;
    }
    for (HWND child = GetWindow(dialog, GW_CHILD); child != 0;
         child = GetWindow(child, GW_HWNDNEXT)) {
        std::array<char, 256> text{};
        GetWindowText(child, text.data(), static_cast<int16_t>(text.size()));
        if (std::string_view(text.data()).starts_with(kTechnicalHeading)) {
            SetWindowText(child, kSystemTechnicalText);
            return;
        }
    }
}

void tellManualFailed() {
    MessageBox(mainWindow, "Error when running WRITE.EXE", appCaption.data(),
               MB_OK | MB_ICONEXCLAMATION);
}
} // namespace

std::string pathInDirectory(const char* directory, const char* fileName) {
    std::string path(directory);
    if (path.size() != 3) {
        path += '\\';
    }
    path += fileName;
    return path;
}

std::string manualCommandLine() {
    return "write.exe " + pathInDirectory(programDirectory.data(), "tarvelin.wri");
}

BOOL PROCOK(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        centreWindow(dialog, HWND_TOPMOST);
        return 1;
    }
    if (message == WM_COMMAND && wParam == kOk) {
        EndDialog(dialog, 1);
        return 1;
    }
    return 0;
}

BOOL PROCHJELP(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        centreWindow(dialog, HWND_TOPMOST);
        tellTheGeneratorInUse(dialog);
        return 1;
    }
    if (message != WM_COMMAND) {
        return 0;
    }
    if (wParam == kExitHelp) {
        EndDialog(dialog, 1);
        return 1;
    }
    if (wParam == kUserManual) {
        // The dialog is told to end first; it goes when this procedure returns, and a failure
        // message below belongs to the main window.
        EndDialog(dialog, 1);
        const std::string commandLine = manualCommandLine();
        const UINT launched = WinExec(commandLine.c_str(), SW_SHOW);
        if (launched < 32) {
            tellManualFailed();
        } else {
            // A viewer that gives up at once (no program for the file) is told as well.
            platform::whenLaunchFails(launched, tellManualFailed);
        }
        return 1;
    }
    return 0;
}
