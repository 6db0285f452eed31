#pragma once
// The entry function and the one-copy rule: the previous-instance handle is not 0 when another
// copy of the program runs for the same user; the copies meet through a local socket in the
// user's private runtime directory.
#include "platform/types.h"
#include <string>

using EntryFunction = int16_t (*)(HINSTANCE instance, HINSTANCE previous, const char* commandLine,
                                  int16_t showCommand);

namespace platform {
// Sets up the toolkit, finds a previous copy of the program named `programName`, calls the entry
// function and returns its result as the process's exit code. Without a display it writes one
// line to standard error and returns 1.
int runProgram(int argc, char** argv, const char* programName, EntryFunction entry);

// Sets up the toolkit and its backends without running a program (GUI tests, benchmarks);
// true when a display is there. Safe to call more than once.
bool startToolkit();
// The user's private runtime directory where the copies of a program meet: $XDG_RUNTIME_DIR
// when it is a directory of the user's own that nobody else may enter, else a directory of the
// user's own made for it under /tmp; empty when neither can be had (then every copy runs alone).
std::string privateRuntimeDirectory();
} // namespace platform
