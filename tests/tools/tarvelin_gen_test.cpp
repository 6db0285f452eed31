// tarvelin-gen run as a program: what it writes, what it refuses, and its exit status.
#include "generator/batch/password_batch.h"
#include "generator/rules/password_profile.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "tests/support/core_limits.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// The batch the engine itself draws for the default profile (under the given reseed policy)
// from a scripted clock.
std::string engineBatch(DWORD clockStart, int16_t reseedPolicy = 1) {
    resetToDefaultProfile();
    passwordProfile.reseedPolicy = reseedPolicy;
    platform::setTickSource(platform::steppingClock(clockStart));
    generateBatch();
    platform::setTickSource({});
    std::string out;
    for (const auto& slot : passwordBatch) {
        out += platform::cp1252ToUtf8(slot.data()) + "\n";
    }
    return out;
}

TEST(TarvelinGen, ClockGivesTheEnginesDefaultBatch) {
    const ToolRun run = runTarvelinGen({"--clock", "1000"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, engineBatch(1000));
    const std::vector<std::string> passwords = lines(run.out);
    ASSERT_EQ(passwords.size(), 8u);
    for (const std::string& line : passwords) {
        const std::string pw = platform::utf8ToCp1252(line).value_or("");
        ASSERT_EQ(pw.size(), 7u) << line;
        EXPECT_NE(std::string("BCDFGHJKLMNPQRSTVWXZ").find(pw[0]), std::string::npos) << pw;
        EXPECT_NE(std::string("AEIOUY").find(pw[1]), std::string::npos) << pw;
        EXPECT_NE(std::string("0123456789").find(pw[6]), std::string::npos) << pw;
    }
    EXPECT_EQ(runTarvelinGen({"--clock=1000"}).out, run.out); // a run can be repeated exactly
}

TEST(TarvelinGen, BatchesAndFields) {
    const ToolRun three = runTarvelinGen(
        {"--clock", "7", "--batches", "3", "createMethod=2", "passwordLength=07", "uniqueAll=1"});
    ASSERT_EQ(three.status, 0) << three.err;
    const std::vector<std::string> passwords = lines(three.out);
    ASSERT_EQ(passwords.size(), 24u);
    for (const std::string& pw : passwords) {
        EXPECT_EQ(pw.size(), 7u) << pw; // "07" is the length 7
    }
    EXPECT_NE(passwords[0], passwords[8]); // each batch from its own seed

    EXPECT_EQ(lines(runTarvelinGen({"--batches", "0"}).out).size(), 0u);
    // Each password reads the clock once more: the seeds are 40, 41, ... 47.
    for (const int16_t policy : {2, 3}) {
        const ToolRun run =
            runTarvelinGen({"--clock", "40", "reseedPolicy=" + std::to_string(policy)});
        EXPECT_EQ(run.status, 0) << policy << run.err;
        EXPECT_EQ(run.out, engineBatch(40, policy)) << policy;
    }
}

TEST(TarvelinGen, TextsAreCodePage1252HeldAndUtf8Written) {
    // The pound sign is one character of the field, written back as UTF-8.
    const ToolRun run = runTarvelinGen({"--clock", "3", "passwordMask=OO", "passwordLength=2",
                                        "otherChars=\xC2\xA3$", "uniqueOther=1"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& pw : lines(run.out)) {
        EXPECT_TRUE(pw == "\xC2\xA3$" || pw == "$\xC2\xA3") << pw;
    }
    // An empty value empties the field, so the class draws from its default pool.
    EXPECT_EQ(runTarvelinGen({"otherChars="}).status, 0);
}

struct RuleRefusal {
    std::vector<std::string> args;
    std::string said;    // the tool's line, after "tarvelin-gen: "
    std::string message; // the rule's message, as the options dialog shows it
};

// A profile the options dialog's rules refuse: the tool's line names the field and its value
// and what would be taken, and the rule's own message follows on the next line.
TEST(TarvelinGen, RuleRefusalsNameTheFieldAndKeepTheRulesMessage) {
    const RuleRefusal cases[] = {
        {{"passwordLength=7a"},
         "passwordLength=7a is not a number from 1 to 25",
         "Passwordlength between 1 and 25."},
        {{"passwordLength=0"},
         "passwordLength=0 is not a number from 1 to 25",
         "Passwordlength between 1 and 25."},
        {{"passwordMask="},
         "passwordMask= is empty, and createMethod=3 draws from the mask: give a mask (such as "
         "passwordMask=CVCVCOD), or createMethod=1 or 2",
         "PASSWORD MASK cannot be wmpty when 'Way to create password is' USE PASSWORD MASK."},
        {{"validChars=abc"},
         "validChars=abc holds small letters, which need separateCase=1",
         "Small letter is found in the string VALID CHAR. without SEPERATE BETWEEN CAP. AND "
         "SMALL LETTERS checked."},
        // Euro is code page 1252 but no pool holds it.
        {{"validChars=\xE2\x82\xAC"},
         "validChars=\xE2\x82\xAC holds '\xE2\x82\xAC', which is none of the valid characters: "
         "validChars takes capital letters, digits, !@#$%&/()=?+-\xC2\xA3<>*,.;: and the space "
         "(small letters too with separateCase=1)",
         "Invalid char. in string for VALID CHAR."},
        {{"passwordMask=CVX", "passwordLength=3"},
         "passwordMask=CVX holds 'X', which is none of the mask letters: passwordMask takes C "
         "(consonant), V (vowel), D (digit) and O (other character)",
         "Invalid char. in the string PASSWORD MASK."},
        {{"separateCase=1", "digits=12a"},
         "digits=12a holds 'a', which is none of the digits: digits takes 0123456789",
         "Invalid char. in the string DIGITS."},
        // The default mask has seven positions: the side given last is the one told.
        {{"passwordLength=16"},
         "passwordLength=16 needs createMethod=1 or 2 (or -l 16): the password mask \"CVCVCOD\" "
         "has 7 positions",
         "When using PASSWORD MASK the length of the password must be the same as the no. of "
         "char. in the password mask."},
        {{"passwordMask=CVC"},
         "passwordMask=CVC has 3 positions, and passwordLength=7 asks for 7: give "
         "passwordLength=3 too, or a mask of 7 letters",
         "When using PASSWORD MASK the length of the password must be the same as the no. of "
         "char. in the password mask."},
        {{"createMethod=2", "passwordLength=9", "createMethod=3"},
         "createMethod=3 needs passwordLength=7: the password mask \"CVCVCOD\" has 7 positions, "
         "and passwordLength is 9",
         "When using PASSWORD MASK the length of the password must be the same as the no. of "
         "char. in the password mask."},
        {{"createMethod=2", "uniqueAll=1", "validChars=ABCD"},
         "validChars=ABCD has 4 characters, too few for passwordLength=7 under uniqueAll=1: give "
         "at least 7, a shorter length, or uniqueAll=0",
         "No. of. 'Valid char....' too few compared to passwordlength and 'unique...'."},
        {{"uniqueAll=1", "consonants=BCB"},
         "consonants=BCB holds 'B' twice, which uniqueAll=1 does not allow: give each character "
         "once, or uniqueAll=0",
         "When 'unique char....' is used, then invalid with two equal char. in 'Valid char...'."},
        {{"consonants=BC"},
         "consonants=BC has 2 characters, and the password mask \"CVCVCOD\" has 3 consonant "
         "positions, all different under uniqueConsonants=1: give at least 3, or "
         "uniqueConsonants=0",
         "When using Password Mask then the no. of 'Valid char....' must be more than the "
         "Password mask-components, when using 'uique....'."},
    };
    for (const RuleRefusal& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ToolRun run = runTarvelinGen(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "tarvelin-gen: " + c.said + "\n" + c.message + "\n");
    }
}

struct Refusal {
    std::vector<std::string> args;
    std::string err; // a part of the one line said
};

TEST(TarvelinGen, RefusalsExitWithTwo) {
    const Refusal cases[] = {
        // The tool's own refusals of a value: FIELD=VALUE, then what the field takes.
        {{"colour=1"},
         "unknown field 'colour' in colour=1: the fields are passwordLength, separateCase, "
         "uniqueAll, uniqueConsonants, uniqueVowels, uniqueDigits, uniqueOther, createMethod, "
         "reseedPolicy, validChars, passwordMask, consonants, vowels, digits and otherChars"},
        {{"passwordlength=9"}, "in passwordlength=9: did you mean passwordLength?"},
        {{"uniqueAll=2"}, "uniqueAll=2 is refused: uniqueAll takes 0 or 1"},
        {{"separateCase=yes"}, "separateCase=yes is refused: separateCase takes 0 or 1"},
        {{"createMethod=4"}, "createMethod=4 is refused: createMethod takes 1 to 3"},
        {{"reseedPolicy=0"}, "reseedPolicy=0 is refused: reseedPolicy takes 1 to 3"},
        {{"passwordLength=123"},
         "passwordLength=123 is refused: passwordLength takes at most 2 characters, not 3"},
        {{"digits=01234567890"}, "digits takes at most 10 characters, not 11"},
        {{"validChars=A\xC4\x80"},
         "validChars=A\xC4\x80 is refused: '\xC4\x80' is a character that code page 1252 lacks"},
        {{"validChars=\xFF"}, "validChars is refused: the value of validChars is not valid UTF-8"},
        {{"--clock"}, "--clock takes a number"},
        {{"--clock", "-5"}, "--clock takes a number"},
        {{"--batches", "x"}, "--batches takes a number"},
        {{"--verbose"}, "unknown option '--verbose'"},
        {{"7x"}, "is not COUNT or FIELD=VALUE"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const ToolRun run = runTarvelinGen(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(run.err.rfind("tarvelin-gen: ", 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(TarvelinGen, Help) {
    const ToolRun run = runTarvelinGen({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("Usage: tarvelin-gen [OPTION]... [COUNT] [FIELD=VALUE]...\n", 0), 0u);
    EXPECT_EQ(run.err, "");
}
TEST(TarvelinGen, TheRunningToolCannotLeaveACoreFile) {
    // A long run into a pipe nobody reads: it waits in its first full write, well after start.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const std::string tool = std::string(std::getenv("QUORREL_BIN_DIR")) + "/tarvelin-gen";
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(tool.c_str(), tool.c_str(), "--batches", "1000000", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    char first[64];
    ASSERT_GT(read(out[0], first, sizeof first), 0) << "the tool wrote nothing";
    EXPECT_EQ(testing_support::coreFileLimits(pid), "0 0");
    kill(pid, SIGTERM);
    close(out[0]);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
}
} // namespace
