#pragma once
// The Help and About dialogs.
#include "platform/types.h"
#include <string>

BOOL PROCHJELP(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PROCOK(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// `directory` joined with `fileName`: directly after a root such as "C:\" (three characters),
// after a backslash otherwise.
std::string pathInDirectory(const char* directory, const char* fileName);
// "write.exe " followed by the manual's path in programDirectory.
std::string manualCommandLine();
