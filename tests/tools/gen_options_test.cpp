// tarvelin-gen's options for people: --strength, --random, -n/--count and --name, each with its
// refusals, run as a terminal user runs the tool.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

struct ToolRun {
    int status = -1;
    std::vector<std::string> lines;
    std::string out;
    std::string err;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (const char c : arg) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// Runs the tool without a display, with the environment's program-directory variables
// replaced by those given as NAME=VALUE.
ToolRun runTool(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    const char* bin = std::getenv("QUORREL_BIN_DIR");
    const fs::path dir = ::testing::TempDir();
    const std::string tag = std::to_string(getpid());
    const fs::path out = dir / ("gen_options_out_" + tag);
    const fs::path err = dir / ("gen_options_err_" + tag);
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QUORREL_HOME -u XDG_DATA_HOME "
                          "QT_QPA_PLATFORM=none";
    for (const std::string& e : env) {
        command += " " + quoted(e);
    }
    command += " " + quoted(std::string(bin != nullptr ? bin : ".") + "/tarvelin-gen");
    for (const std::string& a : args) {
        command += " " + quoted(a);
    }
    command += " >" + quoted(out.string()) + " 2>" + quoted(err.string());
    ToolRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readFile(out);
    run.err = readFile(err);
    std::istringstream text(run.out);
    for (std::string line; std::getline(text, line);) {
        run.lines.push_back(line);
    }
    fs::remove(out);
    fs::remove(err);
    return run;
}

std::vector<std::string> firstLines(const std::vector<std::string>& lines, std::size_t n) {
    return std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(n));
}

TEST(GenStrength, TwoLinesForTheProfileItWouldDrawFrom) {
    const ToolRun classic = runTool({"--strength"});
    EXPECT_EQ(classic.status, 0) << classic.err;
    EXPECT_EQ(classic.out,
              "password space: 25.43 bits\ngenerator: 16.00 bits (one of 65,536 sequences)\n");
    EXPECT_EQ(classic.err, "");
    const ToolRun system = runTool({"--random", "system", "--strength"});
    EXPECT_EQ(system.status, 0) << system.err;
    EXPECT_EQ(
        system.out,
        "password space: 25.43 bits\ngenerator: 25.43 bits (the system's random generator)\n");
    // The fields change the profile first: three digits are 1,000 passwords.
    EXPECT_EQ(runTool({"passwordMask=DDD", "passwordLength=3", "--strength"}).out,
              "password space: 9.97 bits\ngenerator: 9.97 bits (one of 65,536 sequences)\n");
    // A profile the rules refuse has no strength either.
    EXPECT_EQ(runTool({"--strength", "passwordLength=0"}).status, 2);
}

TEST(GenRandom, SystemDrawsFreshPasswordsOfTheProfile) {
    const ToolRun a = runTool({"--random", "system", "--batches", "4"});
    const ToolRun b = runTool({"--random=system", "--batches", "4"});
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(a.lines.size(), 32u);
    for (const std::string& line : a.lines) {
        const std::string pw = platform::utf8ToCp1252(line).value_or("");
        ASSERT_EQ(pw.size(), 7u) << line;
        EXPECT_NE(std::string("BCDFGHJKLMNPQRSTVWXZ").find(pw[0]), std::string::npos) << pw;
        EXPECT_NE(std::string("AEIOUY").find(pw[1]), std::string::npos) << pw;
    }
    EXPECT_NE(a.out, b.out); // 32 passwords of 25 bits each: no two runs agree
    // Classic, named or not, is the scripted generator as before.
    EXPECT_EQ(runTool({"--random", "classic", "--clock", "77"}).out,
              runTool({"--clock", "77"}).out);
}

TEST(GenCount, ExactlyCountPasswordsFromTheBatchesDrawn) {
    const ToolRun batches = runTool({"--clock", "7", "--batches", "3"});
    ASSERT_EQ(batches.lines.size(), 24u);
    for (const std::size_t n : {0u, 1u, 8u, 9u, 20u, 24u}) {
        const std::string count = std::to_string(n);
        const ToolRun shortForm = runTool({"--clock", "7", "-n", count});
        EXPECT_EQ(shortForm.status, 0) << shortForm.err;
        EXPECT_EQ(shortForm.lines, firstLines(batches.lines, n)) << n;
        EXPECT_EQ(runTool({"--clock", "7", "--count=" + count}).lines, shortForm.lines) << n;
    }
    EXPECT_EQ(runTool({"-n", "5", "--random", "system"}).lines.size(), 5u);
}

TEST(GenOutput, AFullDiskIsAFailureAndSaysSo) {
    const char* bin = std::getenv("QUORREL_BIN_DIR");
    const fs::path err = fs::path(::testing::TempDir()) / ("gen_full_" + std::to_string(getpid()));
    const std::string command = quoted(std::string(bin != nullptr ? bin : ".") + "/tarvelin-gen") +
                                " --batches 10000 >/dev/full 2>" + quoted(err.string());
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << raw;
    EXPECT_EQ(readFile(err),
              "tarvelin-gen: the passwords could not be written whole to standard output\n");
    fs::remove(err);
}

TEST(GenOptional, EachPushComesAtOnceAndSilently) {
    const ToolRun optional = runTool({"--clock", "40", "--batches", "3", "reseedPolicy=3"});
    EXPECT_EQ(optional.status, 0);
    EXPECT_EQ(optional.err, ""); // no dialog to show, and nothing said about it
    EXPECT_EQ(optional.out, runTool({"--clock", "40", "--batches", "3", "reseedPolicy=2"}).out);
}

struct Refusal {
    std::vector<std::string> args;
    std::string err;
};

TEST(GenOptions, RefusalsExitWithTwoAndSayWhy) {
    const Refusal cases[] = {
        {{"--random", "system", "--clock", "1"}, "cannot be used with --random system"},
        {{"--clock=1", "--random=system", "--strength"}, "cannot be used with --random system"},
        {{"--random", "kernel"}, "--random takes system or classic"},
        {{"--random"}, "--random takes system or classic"},
        {{"-n"}, "--count takes a number from 0 to 8000000"},
        {{"-n", "8000001"}, "--count takes a number from 0 to 8000000"},
        {{"--count", "-1"}, "--count takes a number"},
        {{"--count", "3", "--batches", "1"}, "--count and --batches cannot be given together"},
        {{"--name"}, "--name takes the name of a saved profile"},
        {{"--name="}, "--name takes the name of a saved profile"},
        {{"--name", "Work", "--profile", "/tmp/PW000001.QRL"},
         "--profile and --name cannot be given together"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        const ToolRun run = runTool(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("tarvelin-gen: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

// A profile file of seven 256-byte records from its settings and its six texts.
std::string profileFile(const std::string& settings, const std::vector<std::string>& texts) {
    std::string bytes = settings + std::string(256 - settings.size(), '\0');
    for (const std::string& text : texts) {
        bytes += text + std::string(256 - text.size(), '\0');
    }
    return bytes;
}

// One 44-byte index entry: the name in 31 bytes, the file name in 13.
std::string indexEntry(const std::string& name, const std::string& file) {
    return name + std::string(31 - name.size(), '\0') + file + std::string(13 - file.size(), '\0');
}

class GenNameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::path(::testing::TempDir()) / ("gen_name_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "home");
    }
    void TearDown() override { fs::remove_all(root); }
    static void write(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    // The program directory with entries: "Digits" (fixed length 12 of 1 to 3), a deleted
    // entry once named "Digits", "Twice" two times, and "Gone", whose file is missing.
    void fill(const fs::path& folder) const {
        write(folder / "PW000001.QRL",
              profileFile("1200000021", {"123", "CVCVCOD", "", "", "", ""}));
        write(folder / "PW000002.QRL",
              profileFile("0500000021", {"AB", "CVCVCOD", "", "", "", ""}));
        write(folder / "PW000003.QRL",
              profileFile("0500000021", {"CD", "CVCVCOD", "", "", "", ""}));
        std::string deleted = indexEntry("Digits", "PW000002.QRL");
        deleted[0] = '\0';
        write(folder / "PWINDEX.INS",
              indexEntry("Twice", "PW000002.QRL") + deleted + indexEntry("Digits", "PW000001.QRL") +
                  indexEntry("Twice", "PW000003.QRL") + indexEntry("Gone", "PW000009.QRL"));
    }
    fs::path root;
};

TEST_F(GenNameTest, StartsFromTheSavedProfileOfThatName) {
    const fs::path folder = root / "profiles";
    fill(folder);
    const ToolRun run =
        runTool({"--name", "Digits", "--clock", "5"}, {"QUORREL_HOME=" + folder.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 8u);
    for (const std::string& line : run.lines) {
        EXPECT_EQ(line.size(), 12u) << line;
        EXPECT_EQ(line.find_first_not_of("123"), std::string::npos) << line;
    }
    // Fields change it afterwards, and the strength is that of the saved profile.
    EXPECT_EQ(runTool({"--name=Digits", "passwordLength=2", "--strength"},
                      {"QUORREL_HOME=" + folder.string()})
                  .out,
              "password space: 3.17 bits\ngenerator: 3.17 bits (one of 65,536 sequences)\n");
}

TEST_F(GenNameTest, TheFolderTheLauncherUses) {
    // Without QUORREL_HOME: $XDG_DATA_HOME/quorrel when that is absolute, else
    // $HOME/.local/share/quorrel.
    fill(root / "data" / "quorrel");
    fill(root / "home" / ".local" / "share" / "quorrel");
    const std::string home = "HOME=" + (root / "home").string();
    EXPECT_EQ(
        runTool({"--name", "Digits"}, {home, "XDG_DATA_HOME=" + (root / "data").string()}).status,
        0);
    EXPECT_EQ(runTool({"--name", "Digits"}, {home, "XDG_DATA_HOME=relative"}).status, 0);
    fs::remove_all(root / "home" / ".local");
    const ToolRun missing = runTool({"--name", "Digits"}, {home});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("no saved profile is named 'Digits' in " +
                               (root / "home" / ".local" / "share" / "quorrel").string()),
              std::string::npos)
        << missing.err;
}

TEST_F(GenNameTest, NoneOrSeveralOfThatNameAreRefused) {
    const fs::path folder = root / "profiles";
    fill(folder);
    const std::string env = "QUORREL_HOME=" + folder.string();
    const ToolRun none = runTool({"--name", "Nobody"}, {env});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err,
              "tarvelin-gen: no saved profile is named 'Nobody' in " + folder.string() + "\n");
    const ToolRun twice = runTool({"--name", "Twice"}, {env});
    EXPECT_EQ(twice.status, 2);
    EXPECT_EQ(twice.out, "");
    EXPECT_EQ(twice.err, "tarvelin-gen: 2 saved profiles are named 'Twice' in " + folder.string() +
                             " (PW000002.QRL, PW000003.QRL); open the one wanted with --profile "
                             "FILE\n");
    // Names are compared as they are written: "digits" is another name.
    EXPECT_EQ(runTool({"--name", "digits"}, {env}).status, 2);
}

TEST_F(GenNameTest, ANameWithAByteTheCodePageLeavesUnassignedIsFound) {
    // Each of the five bytes is the control character of the same value in UTF-8, so a name
    // from an old index is found by that character, and told apart from its neighbours.
    const fs::path folder = root / "profiles";
    fill(folder);
    std::string index = readFile(folder / "PWINDEX.INS");
    for (const char byte : {'\x81', '\x8D', '\x8F', '\x90'}) {
        index += indexEntry(std::string("Caf") + byte, "PW000003.QRL");
    }
    index += indexEntry("Caf\x9D", "PW000001.QRL");
    write(folder / "PWINDEX.INS", index);
    const std::string env = "QUORREL_HOME=" + folder.string();
    const ToolRun run = runTool({"--name", "Caf\xC2\x9D", "--clock", "5"}, {env});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 8u);
    EXPECT_EQ(run.lines[0].find_first_not_of("123"), std::string::npos) << run.lines[0];
    const ToolRun none = runTool({"--name", "Caf\xC2\x80"}, {env});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("Caf\xC2\x80"), std::string::npos) << none.err;
}

TEST_F(GenNameTest, AFileErrorNamesTheFile) {
    const fs::path folder = root / "profiles";
    fill(folder);
    const ToolRun gone = runTool({"--name", "Gone"}, {"QUORREL_HOME=" + folder.string()});
    EXPECT_EQ(gone.status, 2);
    EXPECT_NE(gone.err.find("cannot use the profile file " + (folder / "PW000009.QRL").string()),
              std::string::npos)
        << gone.err;
    // A damaged file, through --name or --profile.
    write(folder / "PW000001.QRL", "short");
    const ToolRun damaged = runTool({"--name", "Digits"}, {"QUORREL_HOME=" + folder.string()});
    EXPECT_EQ(damaged.status, 2);
    EXPECT_NE(damaged.err.find("The password-profile file is damaged"), std::string::npos);
    EXPECT_NE(damaged.err.find((folder / "PW000001.QRL").string()), std::string::npos)
        << damaged.err;
    const ToolRun byPath = runTool({"--profile", (folder / "PW000001.QRL").string()});
    EXPECT_EQ(byPath.status, 2);
    EXPECT_NE(byPath.err.find("cannot use the profile file " + (folder / "PW000001.QRL").string()),
              std::string::npos)
        << byPath.err;
}
} // namespace
