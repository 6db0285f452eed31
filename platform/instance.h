#pragma once
// The entry function and the one-copy rule: the previous-instance handle is not 0 when another
// copy of the program runs for the same user; the copies meet through a local socket in a
// directory of the user's alone (see oneCopyDirectory).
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
// Where the copies of a program meet: $XDG_RUNTIME_DIR when it is a directory of the user's own
// that nobody else may enter, else ${XDG_STATE_HOME:-$HOME/.local/state}/quorrel, made 0700 when
// missing and refused unless it is a directory (not a link) of the user's own; empty when
// neither can be had (then every copy runs alone).
std::string oneCopyDirectory();
} // namespace platform
