#pragma once
// Programs: WinExec splits the command line into the program and its one argument, maps
// write.exe to the configured document viewer (by default the desktop's opener), starts it
// without a shell, and returns 32 or more when it started, a number for that launch. It never
// waits: a program that gives up at once (ends with a non-zero code, or by a signal, within
// launchWatchTime) is told afterwards, from the program's loop, to whenLaunchFails.
#include "platform/types.h"
#include <chrono>
#include <functional>
#include <string>

UINT WinExec(const char* commandLine, UINT showCommand);

namespace platform {
// The viewer that stands for write.exe: QUORREL_VIEWER, else the setting, else xdg-open.
void setDocumentViewer(const std::string& program);
std::string documentViewer();

// How long a started program is watched for giving up.
inline constexpr std::chrono::milliseconds launchWatchTime{3000};
// Calls `told` once when the launch that WinExec numbered fails within the watch time.
void whenLaunchFails(UINT launch, std::function<void()> told);
// Looks at the watched launches without waiting and calls `told` of each that failed. True
// while a launch is still watched. The loop calls it (the Qt backend from a short timer).
bool checkLaunches();
// Called on the caller's thread whenever WinExec starts watching a launch, so that the loop
// begins to call checkLaunches; nothing by default.
void setLaunchWatchStarted(std::function<void()> started);
} // namespace platform
