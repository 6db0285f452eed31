// The launcher quorrel (the copy the build makes beside the program and the manual): where it
// makes the program directory, what it copies there, and that it writes nothing else.
#include "tests/support/temp_directory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

std::string binDir() {
    return std::getenv("QUORREL_BIN_DIR");
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Launch {
    int status = -1;
    std::string out;
};

// Runs the launcher with HOME and a private runtime folder of the test's own, on the offscreen
// platform; the program ends once its main window is painted. `settings` are more `env`
// arguments, such as QUORREL_HOME=... .
Launch launch(const testing_support::TempDirectory& root, const std::string& settings,
              const std::string& arguments = "") {
    fs::create_directories(root.file("home"));
    fs::create_directories(root.file("runtime"));
    chmod(root.file("runtime").c_str(), 0700);
    const std::string command = "cd '" + root.path() +
                                "' && timeout 60 env -u QUORREL_HOME -u XDG_DATA_HOME HOME='" +
                                root.file("home") + "' XDG_RUNTIME_DIR='" + root.file("runtime") +
                                "' QT_QPA_PLATFORM=offscreen QUORREL_EXIT_AFTER_FIRST_PAINT=1 " +
                                settings + " '" + binDir() + "/quorrel' " + arguments + " 2>&1";
    Launch launch;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return launch;
    }
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
        launch.out += buffer;
    }
    const int raw = pclose(pipe);
    launch.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return launch;
}

// The folder holds the program's index and the build's manual, and nobody else may enter it.
void expectProgramDirectory(const fs::path& folder) {
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(fs::exists(folder / "PWINDEX.INS"));
    EXPECT_EQ(readFile(folder / "tarvelin.wri"), readFile(binDir() + "/tarvelin.wri"));
}

TEST(Launcher, StartsTheProgramInThePerUserDataFolderAndWritesNothingElse) {
    testing_support::TempDirectory root;
    const Launch run = launch(root, "");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("first-paint"), std::string::npos) << run.out;
    expectProgramDirectory(root.file("home") + "/.local/share/quorrel");
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(root.file("home"))) {
        EXPECT_EQ(entry.path().filename(), ".local");
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(Launcher, TheFolderFollowsTheSettings) {
    const struct {
        const char* settings;
        const char* folder; // below the test's root
    } cases[] = {
        {"XDG_DATA_HOME=@/data", "data/quorrel"},
        // Not an absolute path: ignored, as the base directory rules say.
        {"XDG_DATA_HOME=data", "home/.local/share/quorrel"},
        {"QUORREL_HOME=@/profiles XDG_DATA_HOME=@/data", "profiles"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        testing_support::TempDirectory root;
        std::string settings = c.settings;
        for (std::size_t at; (at = settings.find('@')) != std::string::npos;) {
            settings.replace(at, 1, root.path());
        }
        const Launch run = launch(root, settings);
        EXPECT_EQ(run.status, 0) << run.out;
        expectProgramDirectory(root.file(c.folder));
        if (std::string(c.folder) != "data/quorrel") {
            EXPECT_FALSE(fs::exists(root.file("data"))) << "a folder not chosen was made";
        }
    }
}

TEST(Launcher, AnOlderManualIsReplacedAndANewerOneKept) {
    testing_support::TempDirectory root;
    const fs::path folder = root.file("profiles");
    fs::create_directories(folder);
    const fs::path manual = folder / "tarvelin.wri";
    const auto shipped = fs::last_write_time(binDir() + "/tarvelin.wri");

    std::ofstream(manual) << "an old manual";
    fs::last_write_time(manual, shipped - std::chrono::hours(24));
    EXPECT_EQ(launch(root, "QUORREL_HOME=" + folder.string()).status, 0);
    EXPECT_EQ(readFile(manual), readFile(binDir() + "/tarvelin.wri"));

    std::ofstream(manual) << "the user's own manual";
    fs::last_write_time(manual, shipped + std::chrono::hours(24));
    EXPECT_EQ(launch(root, "QUORREL_HOME=" + folder.string()).status, 0);
    EXPECT_EQ(readFile(manual), "the user's own manual");
    // The folder was there already: its mode is the user's business.
    EXPECT_TRUE(fs::exists(folder / "PWINDEX.INS"));
}

TEST(Launcher, QuestionsAreAnsweredWithoutMakingAFolder) {
    testing_support::TempDirectory root;
    const Launch run = launch(root, "", "--version");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("tarvelin (Quorrel) ", 0), 0u) << run.out;
    EXPECT_TRUE(fs::is_empty(root.file("home")));
}
TEST(Launcher, HelpDescribesTheLauncherItself) {
    testing_support::TempDirectory root;
    for (const char* option : {"--help", "-h"}) {
        const Launch run = launch(root, "QUORREL_HOME=" + root.file("profiles"), option);
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_EQ(run.out.rfind("Usage: quorrel [--help] [--version]\n", 0), 0u) << run.out;
        // What it does, the folder it would use here, the variables, what it passes on.
        for (const std::string& part :
             {std::string("in its program directory"), "(here: " + root.file("profiles") + ")",
              std::string("QUORREL_HOME "), std::string("QUORREL_VIEWER "),
              std::string("--version  show the program's version and exit (passed on to "
                          "tarvelin)"),
              std::string("quorrel-gen")}) {
            EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
        }
        // Not the program's own help: the launcher takes no --show-message.
        EXPECT_EQ(run.out.find("--show-message"), std::string::npos) << run.out;
        EXPECT_FALSE(fs::exists(root.file("profiles")));
        EXPECT_TRUE(fs::is_empty(root.file("home")));
    }
}

TEST(Launcher, OtherArgumentsAreRefusedWithoutMakingAFolder) {
    const struct {
        const char* arguments;
        const char* line;
    } cases[] = {
        {"--bogus", "quorrel: unknown option '--bogus'. Usage: quorrel [--help] [--version]\n"},
        {"notes.txt", "quorrel: unexpected argument 'notes.txt'. Usage: quorrel [--help] "
                      "[--version]\n"},
        {"--version --bogus",
         "quorrel: unknown option '--bogus'. Usage: quorrel [--help] [--version]\n"},
    };
    for (const auto& c : cases) {
        testing_support::TempDirectory root;
        const Launch run = launch(root, "", c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.out, c.line);
        EXPECT_TRUE(fs::is_empty(root.file("home")));
    }
}

// A folder that cannot be made or entered is told on standard error (and, with a display, in
// the program's message box; tests/desktop sees that one), and nothing starts.
TEST(Launcher, AFolderThatCannotBeMadeOrEnteredIsTold) {
    testing_support::TempDirectory root;
    std::ofstream(root.file("plain-file")) << "not a folder";
    fs::create_directories(root.file("locked"));
    chmod(root.file("locked").c_str(), 0600);
    const struct {
        std::string folder;
        std::string line;
    } cases[] = {
        {root.file("plain-file") + "/quorrel",
         "quorrel: cannot make the folder " + root.file("plain-file") + "/quorrel\n"},
        {root.file("locked"), "quorrel: cannot enter the folder " + root.file("locked") + "\n"},
    };
    for (const auto& c : cases) {
        if (geteuid() == 0 && c.folder == root.file("locked")) {
            continue; // the superuser enters any folder
        }
        const Launch run =
            launch(root, "QT_QPA_PLATFORM= DISPLAY= WAYLAND_DISPLAY= QUORREL_HOME=" + c.folder);
        EXPECT_EQ(run.status, 1) << run.out;
        ASSERT_GE(run.out.size(), c.line.size()) << run.out;
        EXPECT_EQ(run.out.substr(run.out.size() - c.line.size()), c.line) << run.out;
        EXPECT_EQ(run.out.find("first-paint"), std::string::npos);
    }
    chmod(root.file("locked").c_str(), 0700);
}
} // namespace
