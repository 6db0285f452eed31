// --version and --help of the two programs: they answer at once, with no display and no Qt
// platform to be had, and exit with 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {
struct Answer {
    int status = -1;
    std::string out;
};

Answer run(const std::string& program, const std::string& argument) {
    const char* bin = std::getenv("QUORREL_BIN_DIR");
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                                std::string(bin != nullptr ? bin : ".") + "/" + program + "' " +
                                argument + " 2>&1";
    Answer answer;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return answer;
    }
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
        answer.out += buffer;
    }
    const int raw = pclose(pipe);
    answer.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return answer;
}

TEST(VersionTest, BothProgramsGiveTheProjectVersion) {
    const struct {
        const char* program;
        const char* line;
    } cases[] = {
        {"tarvelin", "tarvelin (Quorrel) " QUORREL_VERSION "\n"},
        {"tarvelin-gen", "tarvelin-gen (Quorrel) " QUORREL_VERSION "\n"},
    };
    for (const auto& c : cases) {
        const Answer answer = run(c.program, "--version");
        EXPECT_EQ(answer.status, 0) << c.program;
        EXPECT_EQ(answer.out, c.line) << c.program;
    }
}

TEST(VersionTest, TheProgramsHelpNamesItsOptionsWithoutADisplay) {
    const Answer answer = run("tarvelin", "--help");
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.out.rfind("Usage: tarvelin [--help] [--version] [--show-message TEXT]\n", 0),
              0u)
        << answer.out;
    EXPECT_NE(answer.out.find("quorrel(1)"), std::string::npos);
}

// The program reads no command line: whatever it does not know is refused in one line, before
// it looks for a display or touches the folder it is in.
TEST(VersionTest, UnknownOptionsAndArgumentsAreRefusedInOneLine) {
    const struct {
        const char* arguments;
        const char* refused; // as the line names it
    } cases[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"-x", "unknown option '-x'"},
        {"profile.qrl", "unexpected argument 'profile.qrl'"},
        {"--help extra", "unexpected argument 'extra'"},
        {"--version --help", "unknown option '--help'"},
        {"--show-message", "--show-message takes a text"},
        {"-- --help", "unknown option '--'"},
    };
    for (const auto& c : cases) {
        const Answer answer = run("tarvelin", c.arguments);
        EXPECT_EQ(answer.status, 2) << c.arguments;
        EXPECT_EQ(answer.out, std::string("tarvelin: ") + c.refused +
                                  ". Usage: tarvelin [--help] [--version] [--show-message TEXT]\n")
            << c.arguments;
    }
}

TEST(VersionTest, WithoutAnAnswerToGiveTheProgramStillNeedsADisplay) {
    for (const char* arguments : {"", "--show-message 'a failure'"}) {
        const Answer answer = run("tarvelin", arguments);
        EXPECT_EQ(answer.status, 1) << arguments;
        EXPECT_EQ(answer.out.empty(), std::string(arguments) != "") << answer.out;
        if (std::string(arguments).empty()) {
            EXPECT_NE(answer.out.find("no display found"), std::string::npos) << answer.out;
        }
    }
}
} // namespace
