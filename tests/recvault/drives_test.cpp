// Drive numbers and letters, and CHANGEDIR on the current drive and on another (mapped) drive.
#include "recvault_fixture.h"

namespace recvault_test {
namespace {

namespace fs = std::filesystem;

TEST(DriveNumber, IsThePositionOfTheFirstLetterIgnoringCase) {
    struct Case {
        const char* path;
        int16_t number;
    };
    const Case cases[] = {
        {"c:\\keys", 3}, {"C:\\keys", 3}, {"A:", 1},  {"a", 1},    {"Z:\\", 26}, {"z", 26},
        {"Quorrel", 17}, {"", 0},         {"\\x", 0}, {"1:\\", 0}, {":", 0},     {"\xC4:\\", 0},
        {"@:\\", 0},     {"[:", 0},       {"`:", 0},  {"{:", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GETDRIVENR(c.path), c.number);
    }
}

TEST(DriveLetter, IsACapitalWithZForEveryNumberOutsideOneTo25) {
    struct Case {
        int16_t number;
        const char* letter;
    };
    const Case cases[] = {{1, "A"}, {2, "B"},  {3, "C"},  {25, "Y"},   {26, "Z"},
                          {0, "Z"}, {27, "Z"}, {-3, "Z"}, {32767, "Z"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        char out[4] = {'?', '?', '?', '?'};
        EXPECT_EQ(GETDRIVELETTER(c.number, out), out);
        EXPECT_STREQ(out, c.letter);
        EXPECT_EQ(out[2], '?'); // two bytes only
    }
}

std::string currentDos() {
    char buffer[512];
    EXPECT_EQ(platform::currentDirectory(buffer, sizeof buffer), 0);
    return buffer;
}

using ChangeDirTest = RecvaultTest;

TEST_F(ChangeDirTest, MakesThePathTheCurrentDirectory) {
    fs::create_directory(dir.host("keys"));
    EXPECT_EQ(CHANGEDIR(dir.dos("keys").c_str()), 0);
    EXPECT_EQ(currentDos(), dir.dos("keys"));
    EXPECT_EQ(fs::current_path(), dir.host("keys")); // host calls see it too
    EXPECT_TRUE(recorder.boxes().empty());
}

TEST_F(ChangeDirTest, ARelativePathStaysOnTheCurrentDrive) {
    // "keys" begins with a letter, but names no drive: drive K: must not be chosen.
    TempDir other;
    platform::mapDrive('K', other.host().string());
    fs::create_directory(dir.host("keys"));
    ASSERT_EQ(CHANGEDIR(dir.dos().c_str()), 0);
    EXPECT_EQ(CHANGEDIR("keys"), 0);
    EXPECT_EQ(platform::currentDrive(), 3);
    EXPECT_EQ(currentDos(), dir.dos("keys"));
}

TEST_F(ChangeDirTest, MovesToAnotherDrive) {
    TempDir other;
    fs::create_directory(other.host("data"));
    platform::mapDrive('D', other.host().string());
    EXPECT_EQ(CHANGEDIR("d:\\data"), 0);
    EXPECT_EQ(platform::currentDrive(), 4);
    EXPECT_EQ(currentDos(), "D:\\data");
    EXPECT_EQ(fs::current_path(), other.host("data"));
}

TEST_F(ChangeDirTest, AMissingDirectoryOnAnotherDriveLeavesThatDriveCurrentAndUnchanged) {
    TempDir other;
    fs::create_directory(other.host("data"));
    platform::mapDrive('D', other.host().string());
    ASSERT_EQ(CHANGEDIR("D:\\data"), 0);
    ASSERT_EQ(CHANGEDIR(dir.dos().c_str()), 0); // back on C:, D: keeps \data
    ASSERT_EQ(platform::currentDrive(), 3);

    EXPECT_EQ(CHANGEDIR("D:\\missing"), -1);
    EXPECT_EQ(recorder.texts(), std::vector<std::string>{"Error when moving to a new directory."});
    EXPECT_EQ(platform::currentDrive(), 4);
    EXPECT_EQ(currentDos(), "D:\\data");
}

TEST_F(ChangeDirTest, ADriveThatDoesNotExistIsIgnoredSilently) {
    ASSERT_EQ(CHANGEDIR(dir.dos().c_str()), 0);
    // Q: is not mapped: the selection fails without a word and the directory step fails.
    EXPECT_EQ(CHANGEDIR("Q:\\"), -1);
    EXPECT_EQ(recorder.texts(), std::vector<std::string>{"Error when moving to a new directory."});
    EXPECT_EQ(platform::currentDrive(), 3);
    EXPECT_EQ(currentDos(), dir.dos());
}

TEST_F(ChangeDirTest, AnEmptyPathIsAFailure) {
    EXPECT_EQ(CHANGEDIR(""), -1);
    EXPECT_EQ(recorder.texts(), std::vector<std::string>{"Error when moving to a new directory."});
}

} // namespace
} // namespace recvault_test
