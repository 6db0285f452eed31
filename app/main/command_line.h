#pragma once
// The command line of tarvelin: the program itself reads none; --help and --version are
// answered without a display, and --show-message TEXT shows the program's message box alone
// (the launcher tells its failures so). Anything else is refused.
#include <string>
#include <vector>

enum class ProgramRequest { run, help, version, showMessage, refused };

struct ProgramCommandLine {
    ProgramRequest request = ProgramRequest::run;
    std::string text; // the message to show, or what was refused
};

ProgramCommandLine readProgramCommandLine(const std::vector<std::string>& args);

// The one-line usage that goes to standard error with a refusal.
inline constexpr const char* kProgramUsage =
    "Usage: tarvelin [--help] [--version] [--show-message TEXT]";
