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
    EXPECT_EQ(answer.out.rfind("Usage: tarvelin [--help] [--version]\n", 0), 0u) << answer.out;
    EXPECT_NE(answer.out.find("quorrel(1)"), std::string::npos);
}

TEST(VersionTest, WithoutAnAnswerToGiveTheProgramStillNeedsADisplay) {
    const Answer answer = run("tarvelin", "--other");
    EXPECT_EQ(answer.status, 1);
    EXPECT_NE(answer.out.find("no display found"), std::string::npos) << answer.out;
}
} // namespace
