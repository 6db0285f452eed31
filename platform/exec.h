#pragma once
// Programs: WinExec splits the command line into the program and its one argument, maps
// write.exe to the configured document viewer (by default the desktop's opener when the desktop
// has a program for Write documents, else the program's own viewer), starts it without a shell,
// and returns 32 or more when it started, a number for that launch. It never
// waits: a program that gives up at once (ends with a non-zero code, or by a signal, within
// launchWatchTime) is told afterwards, from the program's loop, to whenLaunchFails.
#include "platform/types.h"
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

UINT WinExec(const char* commandLine, UINT showCommand);

namespace platform {
// The viewer that stands for write.exe: QUORREL_VIEWER, else the setting, else xdg-open when
// the desktop has a program for Write documents or the program has no viewer of its own; empty
// for the program's own viewer.
void setDocumentViewer(const std::string& program);
std::string documentViewer();

// The program's own viewer: shows the document at the host path, false when it cannot be read
// (then WinExec returns less than 32). None by default.
void setOwnDocumentViewer(std::function<bool(const std::string& hostPath)> viewer);
// Runs the program (looked for on PATH) with the arguments that follow it, without a shell and
// with nothing to read, and returns what it wrote on standard output when it ended with code 0
// within `wait`; nothing otherwise (it is killed when it takes longer).
std::optional<std::string> programAnswer(std::vector<std::string> arguments,
                                         std::chrono::milliseconds wait);
// Whether `xdg-mime query default application/x-mswrite` names a program; false when xdg-mime
// is missing, fails or does not answer within mimeAnswerTime.
bool desktopOpensWriteDocuments();
inline constexpr std::chrono::milliseconds mimeAnswerTime{3000};
// For tests: the answer is waited for `wait` instead (mimeAnswerTime puts it back).
void setMimeAnswerTimeForTests(std::chrono::milliseconds wait);
// The document write.exe opens for the argument's host path: that path, or $QUORREL_MANUAL (set
// by the launcher when it could not copy the manual) when nothing is at that path.
std::string documentToOpen(const std::string& hostPath);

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
