#pragma once
// Programs: WinExec splits the command line into the program and its one argument, maps
// write.exe to the configured document viewer (by default the desktop's opener), starts it
// without a shell, and returns 32 or more when it started.
#include "platform/types.h"
#include <string>

UINT WinExec(const char* commandLine, UINT showCommand);

namespace platform {
// The viewer that stands for write.exe: QUORREL_VIEWER, else the setting, else xdg-open.
void setDocumentViewer(const std::string& program);
std::string documentViewer();
} // namespace platform
