// tarvelin-gen --profile FILE: the run starts from a saved profile file, FIELD=VALUE changes
// it afterwards, and a damaged or missing file is refused with its message and status 2.
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A profile file of seven 256-byte records from its settings and its six texts.
std::string profileFile(const std::string& settings, const std::vector<std::string>& texts) {
    std::string bytes = settings + std::string(256 - settings.size(), '\0');
    for (const std::string& text : texts) {
        bytes += text + std::string(256 - text.size(), '\0');
    }
    return bytes;
}

class ProfileOptionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path = ::testing::TempDir() + "/PW000001_" + std::to_string(getpid()) + ".QRL";
    }
    void TearDown() override { std::remove(path.c_str()); }
    void write(const std::string& bytes) const {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string path;
};

// Fixed length 12, only the digits 1 to 3.
const std::string kDigitsOnly = profileFile("1200000021", {"123", "CVCVCOD", "", "", "", ""});

TEST_F(ProfileOptionTest, PasswordsComeFromTheFilesProfile) {
    write(kDigitsOnly);
    const ToolRun run = runTarvelinGen({"--profile", path, "--clock", "1000"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 8u);
    for (const std::string& line : run.lines) {
        EXPECT_EQ(line.size(), 12u) << line;
        EXPECT_EQ(line.find_first_not_of("123"), std::string::npos) << line;
    }
}

TEST_F(ProfileOptionTest, FieldsChangeTheFilesProfileAfterwards) {
    write(kDigitsOnly);
    const ToolRun run = runTarvelinGen({"--profile=" + path, "passwordLength=5"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 8u);
    for (const std::string& line : run.lines) {
        EXPECT_EQ(line.size(), 5u) << line;
        EXPECT_EQ(line.find_first_not_of("123"), std::string::npos) << line;
    }
}

TEST_F(ProfileOptionTest, RefusedFiles) {
    struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"cut short", kDigitsOnly.substr(0, 1000),
         "The password-profile file is damaged and cannot be opened."},
        {"no method", profileFile("1200000001", {"123", "", "", "", "", ""}),
         "The password-profile file is damaged and cannot be opened."},
        {"refused by the rules", profileFile("0700000031", {"", "CVX", "", "", "", ""}),
         "The password-profile file is damaged and cannot be opened."},
    };
    for (const auto& c : cases) {
        write(c.bytes);
        const ToolRun run = runTarvelinGen({"--profile", path});
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_TRUE(run.lines.empty()) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    }
}

TEST_F(ProfileOptionTest, MissingFileOrNameIsRefused) {
    const ToolRun missing = runTarvelinGen({"--profile", path + ".gone"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("Error when opening file!?"), std::string::npos) << missing.err;
    const ToolRun noName = runTarvelinGen({"--profile"});
    EXPECT_EQ(noName.status, 2);
    EXPECT_NE(noName.err.find("--profile takes a profile file"), std::string::npos);
}

TEST_F(ProfileOptionTest, AFifoIsRefusedWithoutWaitingForAWriter) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const ToolRun run = runTarvelinGen({"--profile", path});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.lines.empty());
    EXPECT_NE(run.err.find("Error when opening file!?"), std::string::npos) << run.err;
}

TEST_F(ProfileOptionTest, ALinkNamedOnTheCommandLineIsFollowed) {
    write(kDigitsOnly);
    const std::string link = path + ".link";
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    const ToolRun run = runTarvelinGen({"--profile", link});
    std::remove(link.c_str());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.lines.size(), 8u);
}

} // namespace
