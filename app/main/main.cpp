// The tarvelin executable: --help and --version answered at once, without a display; else the
// program's resources, then the entry function under the platform's one-copy rule.
#include "app/entry.h"
#include "platform/core_dumps.h"
#include "platform/instance.h"
#include "resources/program_resources.h"

#include <cstdio>
#include <string_view>

namespace {
constexpr const char* kHelp =
    "Usage: tarvelin [--help] [--version]\n"
    "Shows batches of eight passwords drawn from a password profile, in a window.\n"
    "The folder it starts in is its program directory, which holds the saved profiles,\n"
    "their index PWINDEX.INS, TARVELIN.INI and the manual tarvelin.wri; the launcher\n"
    "quorrel starts it in the per-user folder. See quorrel(1).\n"
    "\n"
    "  --help     this text\n"
    "  --version  the version\n";

// 0 after printing the help or the version; -1 when the program is to run. Every other
// argument is left alone: the program reads no command line.
int answerInformationRequest(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            return std::fputs(kHelp, stdout) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
        }
        if (arg == "--version") {
            return std::fputs("tarvelin (Quorrel) " QUORREL_VERSION "\n", stdout) < 0 ||
                           std::fflush(stdout) != 0
                       ? 1
                       : 0;
        }
    }
    return -1;
}
} // namespace

int main(int argc, char** argv) {
    // The shown and copied passwords stay in memory: no core file and no dump may carry them.
    if (!platform::forbidCoreDumps()) {
        std::fputs("tarvelin: core dumps could not be turned off\n", stderr);
    }
    if (const int answered = answerInformationRequest(argc, argv); answered >= 0) {
        return answered;
    }
    registerProgramResources();
    return platform::runProgram(argc, argv, "TARVELIN", WinMain);
}
