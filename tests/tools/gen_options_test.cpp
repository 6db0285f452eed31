// tarvelin-gen's options for people: --strength, --random, -n/--count and --name, each with its
// refusals, run as a terminal user runs the tool.
#include "platform/text.h"

#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the tool without a display, with the environment's program-directory variables
// replaced by those given as NAME=VALUE.
ToolRun runTool(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    std::vector<std::string> words = {"-u", "QUORREL_HOME", "-u", "XDG_DATA_HOME"};
    words.insert(words.end(), env.begin(), env.end());
    return runTarvelinGen(args, words);
}

std::vector<std::string> firstLines(const std::vector<std::string>& lines, std::size_t n) {
    return std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(n));
}

TEST(GenStrength, FiveLinesForTheProfileItWouldDrawFrom) {
    const ToolRun classic = runTool({"--random", "classic", "--strength"});
    EXPECT_EQ(classic.status, 0) << classic.err;
    EXPECT_EQ(
        classic.out,
        "password space: 25.43 bits\ngenerator: 16.00 bits (one of 65,536 sequences)\n"
        "most likely password: 15.00 bits\n"
        "verdict: poor\noffline guessing: 2^15.00 guesses take under a second at 10^10 a second\n");
    EXPECT_EQ(classic.err, "");
    const ToolRun system = runTool({"--random", "system", "--strength"});
    EXPECT_EQ(system.status, 0) << system.err;
    EXPECT_EQ(
        system.out,
        "password space: 25.43 bits\ngenerator: 25.43 bits (the system's random generator)\n"
        "most likely password: 25.43 bits\n"
        "verdict: poor\noffline guessing: 2^25.43 guesses take under a second at 10^10 a second\n");
    // The system's generator is the default; the scripted clock implies the classic one.
    EXPECT_EQ(runTool({"--strength"}).out, system.out);
    EXPECT_EQ(runTool({"--clock", "5", "--strength"}).out, classic.out);
    // The fields change the profile first: three digits are 1,000 passwords, which the 65,536
    // seeds do not all give as often.
    EXPECT_EQ(
        runTool({"passwordMask=DDD", "passwordLength=3", "--random=classic", "--strength"}).out,
        "password space: 9.97 bits\ngenerator: 9.96 bits (one of 65,536 sequences)\n"
        "most likely password: 9.66 bits\n"
        "verdict: poor\noffline guessing: 2^9.66 guesses take under a second at 10^10 a second\n");
    // Random lengths make short passwords as likely as long ones: the entropy of what is drawn,
    // not the count, and the likeliest password one in 50.
    EXPECT_EQ(
        runTool({"--random", "system", "createMethod=1", "validChars=AB", "passwordLength=25",
                 "--strength"})
            .out,
        "password space: 26.00 bits\ngenerator: 17.64 bits (the system's random generator)\n"
        "most likely password: 5.64 bits\n"
        "verdict: poor\noffline guessing: 2^5.64 guesses take under a second at 10^10 a second\n");
    // A profile the rules refuse has no strength either.
    EXPECT_EQ(runTool({"--strength", "passwordLength=0"}).status, 2);
}

TEST(GenRandom, SystemDrawsFreshPasswordsOfTheProfile) {
    const ToolRun a = runTool({"--random", "system", "--batches", "4"});
    const ToolRun b = runTool({"--batches", "4"}); // the system's generator is the default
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
    EXPECT_EQ(runTool({"--clock", "77", "--random=classic"}).out, runTool({"--clock", "77"}).out);
}

TEST(GenLookAlikes, NoLookAlikesLeavesThemOutOfEveryPool) {
    struct Case {
        std::vector<std::string> args;
        const char* allowed; // every character the passwords may hold
    };
    const std::string letters = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz";
    const std::string others = "!@#$%&/()=?+-\xC2\xA3 <>*,.;:";
    const Case cases[] = {
        {{"createMethod=1", "separateCase=1", "validChars=", "passwordLength=25"}, ""},
        {{"createMethod=2", "validChars=", "passwordLength=25", "--random=classic"}, ""},
        {{"passwordMask=CVCVDOD", "separateCase=1", "consonants=", "vowels=", "uniqueConsonants=0",
          "uniqueVowels=0"},
         ""},
        // A pool of look-alikes alone keeps them.
        {{"passwordMask=DD", "passwordLength=2", "digits=01"}, "01"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--no-look-alikes", "-n", "400"});
        const ToolRun run = runTool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 400u);
        const std::string allowed = *c.allowed != '\0' ? c.allowed : letters + "23456789" + others;
        for (const std::string& line : run.lines) {
            ASSERT_EQ(line.find_first_not_of(allowed), std::string::npos) << line;
        }
    }
    // The strength counts the pools drawn from: vowels AEUY and digits 2 to 9 of the mask.
    EXPECT_EQ(runTool({"--no-look-alikes", "passwordMask=VD", "passwordLength=2", "--strength"})
                  .lines.front(),
              "password space: 5.00 bits");
}

TEST(GenRandom, AMillionDefaultPasswordsRepeatOnlyByChance) {
    // The default profile's 45,144,000 passwords are equally likely under the system's
    // generator; a million of them hold about 10,994 repeats, not the classic generator's
    // 478,829.
    constexpr double kSpace = 20.0 * 6 * 19 * 5 * 18 * 22 * 10;
    constexpr double kDrawn = 1000000;
    const ToolRun run = runTool({"-n", "1000000"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1000000u);
    // Each password is 7 characters of 1 or 2 bytes in UTF-8, at most 8 bytes: one number each,
    // sorted, tells the distinct ones.
    std::vector<std::uint64_t> packed;
    packed.reserve(run.lines.size());
    for (const std::string& line : run.lines) {
        ASSERT_LE(line.size(), 8u) << line;
        std::uint64_t value = 0;
        std::memcpy(&value, line.data(), line.size());
        packed.push_back(value);
    }
    std::sort(packed.begin(), packed.end());
    const auto distinct =
        static_cast<std::size_t>(std::unique(packed.begin(), packed.end()) - packed.begin());
    const double repeats = kDrawn - static_cast<double>(distinct);
    const double expected = kDrawn - kSpace * (1.0 - std::pow(1.0 - 1.0 / kSpace, kDrawn));
    EXPECT_NEAR(repeats, expected, 6.0 * std::sqrt(expected));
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
    // Each asks for more than the tool could draw in the test's time, and stops at the first
    // write the disk refuses: the real clock gives one batch a millisecond. Every other output
    // is refused the same way.
    const char* bin = std::getenv("QUORREL_BIN_DIR");
    const fs::path folder =
        fs::path(::testing::TempDir()) / ("gen_full_names_" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "PWINDEX.INS", std::ios::binary)
        << "Mail" << std::string(27, '\0') << "PW000001.QRL" << '\0';
    const fs::path err = fs::path(::testing::TempDir()) / ("gen_full_" + std::to_string(getpid()));
    for (const std::string args :
         {"--batches 10000", "--batches 1000000", "--random system -n 8000000",
          "--clock 1 --batches 1000000", "--clock 1 -n 8000000 createMethod=2 passwordLength=25",
          "1", "--strength", "--strength --random classic", "--help", "--version",
          "--list-names"}) {
        const std::string command =
            "QUORREL_HOME=" + shellQuotedArgument(folder.string()) + " " +
            shellQuotedArgument(std::string(bin != nullptr ? bin : ".") + "/tarvelin-gen") + " " +
            args + " >/dev/full 2>" + shellQuotedArgument(err.string());
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << args << ": " << raw;
        EXPECT_EQ(readFile(err), "tarvelin-gen: write error: No space left on device\n") << args;
    }
    fs::remove(err);
    fs::remove_all(folder);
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

// Each command line is refused with 2, nothing written, and one message of the tool's own.
template <std::size_t N> void expectRefused(const Refusal (&cases)[N]) {
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        const ToolRun run = runTool(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("tarvelin-gen: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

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
    expectRefused(cases);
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
    EXPECT_EQ(
        runTool({"--name=Digits", "passwordLength=2", "--random=classic", "--strength"},
                {"QUORREL_HOME=" + folder.string()})
            .out,
        "password space: 3.17 bits\ngenerator: 3.17 bits (one of 65,536 sequences)\n"
        "most likely password: 3.07 bits\n"
        "verdict: poor\noffline guessing: 2^3.07 guesses take under a second at 10^10 a second\n");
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
    // No program directory: which one, where its name came from, and why.
    const std::string folder = (root / "home" / ".local" / "share" / "quorrel").string();
    const ToolRun missing = runTool({"--name", "Digits"}, {home});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "tarvelin-gen: --name cannot look in the program directory " + folder +
                               " ($HOME/.local/share/quorrel): No such file or directory\n");
    const ToolRun names = runTool({"--list-names"}, {"QUORREL_HOME=" + folder});
    EXPECT_EQ(names.status, 2);
    EXPECT_EQ(names.out, "");
    EXPECT_EQ(names.err, "tarvelin-gen: --list-names cannot look in the program directory " +
                             folder + " (QUORREL_HOME): No such file or directory\n");
    const ToolRun noHome = runTool({"--list-names"}, {"HOME="});
    EXPECT_EQ(noHome.status, 2);
    EXPECT_NE(noHome.err.find("--list-names needs QUORREL_HOME or HOME"), std::string::npos)
        << noHome.err;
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

// A program directory copied from a FAT disk: the index and the profiles in lower case.
TEST_F(GenNameTest, FindsTheIndexAndTheProfileWhateverTheirCase) {
    const fs::path folder = root / "profiles";
    fill(folder);
    fs::rename(folder / "PWINDEX.INS", folder / "pwindex.ins");
    fs::rename(folder / "PW000001.QRL", folder / "pw000001.qrl");
    const ToolRun run =
        runTool({"--name", "Digits", "--clock", "5"}, {"QUORREL_HOME=" + folder.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 8u);
    EXPECT_EQ(run.lines.front().find_first_not_of("123"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "PWINDEX.INS"));
}

// Many entries of one name are counted, and only the first file names are listed.
TEST_F(GenNameTest, ManyEntriesOfOneNameListTheFirstFiles) {
    const fs::path folder = root / "profiles";
    std::string index;
    for (int i = 1; i <= 12; ++i) {
        index += indexEntry("Same",
                            "PW0000" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".QRL");
    }
    write(folder / "PWINDEX.INS", index);
    const ToolRun run = runTool({"--name", "Same"}, {"QUORREL_HOME=" + folder.string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "tarvelin-gen: 12 saved profiles are named 'Same' in " + folder.string() +
                           " (PW000001.QRL, PW000002.QRL, PW000003.QRL, PW000004.QRL, "
                           "PW000005.QRL, PW000006.QRL, PW000007.QRL, PW000008.QRL, "
                           "PW000009.QRL, PW000010.QRL, ...); open the one wanted with "
                           "--profile FILE\n");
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
    // The tool's line names the file and the system's reason; the store's message follows.
    const ToolRun gone = runTool({"--name", "Gone"}, {"QUORREL_HOME=" + folder.string()});
    EXPECT_EQ(gone.status, 2);
    EXPECT_EQ(gone.err, "tarvelin-gen: cannot read the profile file " +
                            (folder / "PW000009.QRL").string() +
                            ": No such file or directory\nTARVELIN v.3.1: Error when opening "
                            "file!?\n");
    const ToolRun folderGiven = runTool({"--profile", folder.string()});
    EXPECT_EQ(folderGiven.status, 2);
    EXPECT_EQ(folderGiven.err.rfind("tarvelin-gen: cannot read the profile file " +
                                        folder.string() + ": Is a directory\n",
                                    0),
              0u)
        << folderGiven.err;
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
TEST_F(GenNameTest, ListNamesGivesTheNamesAsTheOpenListShowsThem) {
    const fs::path folder = root / "profiles";
    fill(folder);
    const ToolRun run = runTool({"--list-names"}, {"QUORREL_HOME=" + folder.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Twice\nDigits\nTwice\nGone\n");
    EXPECT_EQ(runTool({"--list-names"}, {"QUORREL_HOME=" + (root / "none").string()}).out, "");
}

// The forms of a command line in the manner of GNU programs: each row gives the same passwords
// as the first.
TEST(GenCommandLine, ValuesJoinedOrApartAndABareCount) {
    const std::vector<std::string> plain = {"--clock", "7", "--count", "5"};
    const std::vector<std::vector<std::string>> forms = {
        {"--clock", "7", "-n", "5"},
        {"--clock", "7", "-n5"},
        {"--clock=7", "--count=5"},
        {"--clock", "7", "5"},
        {"5", "--clock", "7"},
        {"--clock", "7", "--", "5"},
        {"--clock", "7", "5", "--", "passwordMask=CVCVCOD"},
    };
    const ToolRun expected = runTool(plain);
    ASSERT_EQ(expected.status, 0) << expected.err;
    ASSERT_EQ(expected.lines.size(), 5u);
    for (const auto& form : forms) {
        std::string shown;
        for (const std::string& a : form) {
            shown += a + " ";
        }
        SCOPED_TRACE(shown);
        const ToolRun run = runTool(form);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, expected.out);
    }
    // A bare 12 is twelve passwords, from two batches.
    EXPECT_EQ(runTool({"12"}).lines.size(), 12u);
    EXPECT_EQ(runTool({"--clock", "3", "12"}).lines,
              firstLines(runTool({"--clock", "3", "--batches", "2"}).lines, 12));
}

TEST(GenCommandLine, RefusedForms) {
    const Refusal cases[] = {
        {{"3", "4"}, "only one COUNT may be given ('4' is a second)"},
        {{"3", "-n", "2"}, "COUNT and --count cannot be given together"},
        {{"3", "--batches", "2"}, "--count and --batches cannot be given together"},
        {{"8000001"}, "COUNT is a number from 0 to 8000000"},
        {{"--", "--clock", "1"}, "'--clock' is not COUNT or FIELD=VALUE"},
        {{"--", "-n5"}, "'-n5' is not COUNT or FIELD=VALUE"},
        {{"-x"}, "unknown option '-x'"},
        {{"-x5"}, "unknown option '-x'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"--strength=yes"}, "--strength takes no value"},
        {{"-n"}, "--count takes a number from 0 to 8000000"},
        {{"-nfive"}, "--count takes a number from 0 to 8000000"},
    };
    expectRefused(cases);
}

TEST(GenCommandLine, HelpListsEveryOptionAndIsAnsweredWhateverFollows) {
    const ToolRun help = runTool({"--help", "--bogus"});
    EXPECT_EQ(help.status, 0);
    for (const char* line :
         {"\n      --batches=N ", "\n  -n, --count=COUNT ", "\n      --clock=START ",
          "\n      --random=SOURCE ", "\n      --strength ", "\n      --profile=FILE ",
          "\n      --name=NAME ", "\n      --list-names ", "\n  -h, --help ", "\n      --version ",
          "\nMandatory arguments to long options are mandatory"}) {
        EXPECT_NE(help.out.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(runTool({"-h"}).out, help.out);
    EXPECT_EQ(runTool({"--version", "-x"}).status, 0);
}
} // namespace
