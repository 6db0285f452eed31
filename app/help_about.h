#pragma once
// The Help and About dialogs.
#include "platform/types.h"
#include <string>

// Under the system's generator the Help dialog's technical text is this one; under the classic
// generator it is the template's.
inline constexpr const char* kSystemTechnicalText =
    "Technical documentation\r\rCharacters in password are drawn from the system's random "
    "generator; the classic one is in the panel's menu.";
BOOL PROCHJELP(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PROCOK(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// `directory` joined with `fileName`: directly after a root such as "C:\" (three characters),
// after a backslash otherwise.
std::string pathInDirectory(const char* directory, const char* fileName);
// "write.exe " followed by the manual's path in programDirectory.
std::string manualCommandLine();
