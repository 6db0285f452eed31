// The tarvelin executable: --help and --version answered at once, without a display; a
// refused command line told in one line; --show-message shows that message box alone; else the
// program's resources, then the entry function under the platform's one-copy rule.
#include "app/entry.h"
#include "app/main/command_line.h"
#include "platform/core_dumps.h"
#include "platform/instance.h"
#include "platform/message_box.h"
#include "resources/program_resources.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr int kRefused = 2;

constexpr const char* kHelp =
    "Usage: tarvelin [--help] [--version] [--show-message TEXT]\n"
    "Shows batches of eight passwords drawn from a password profile, in a window.\n"
    "The folder it starts in is its program directory, which holds the saved profiles,\n"
    "their index PWINDEX.INS, TARVELIN.INI and the manual tarvelin.wri; the launcher\n"
    "quorrel starts it in the per-user folder. See quorrel(1).\n"
    "\n"
    "  --help               this text\n"
    "  --version            the version\n"
    "  --show-message TEXT  show TEXT in the program's message box and end with 1 (the\n"
    "                       launcher tells its failures so)\n";

int printed(const char* text) {
    return std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
}

int showMessage(const std::string& text) {
    registerProgramResources();
    if (!platform::startToolkit()) {
        return 1; // the text went to standard error already
    }
    MessageBox(0, boxText(text).c_str(), "TARVELIN v.3.1", MB_OK | MB_ICONEXCLAMATION);
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    // The shown and copied passwords stay in memory: no core file and no dump may carry them.
    if (!platform::forbidCoreDumps()) {
        std::fputs("tarvelin: core dumps could not be turned off\n", stderr);
    }
    const ProgramCommandLine line =
        readProgramCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.request) {
    case ProgramRequest::help:
        return printed(kHelp);
    case ProgramRequest::version:
        return printed("tarvelin (Quorrel) " QUORREL_VERSION "\n");
    case ProgramRequest::refused:
        std::fprintf(stderr, "tarvelin: %s. %s\n", line.text.c_str(), kProgramUsage);
        return kRefused;
    case ProgramRequest::showMessage:
        return showMessage(line.text);
    case ProgramRequest::run:
        break;
    }
    registerProgramResources();
    return platform::runProgram(argc, argv, "TARVELIN", WinMain);
}
