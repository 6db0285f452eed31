#include "platform/core_test_hooks.h"
#include "platform/path.h"
#include "tests/support/temp_directory.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using testing_support::DosDirectory;

std::string current() {
    std::array<char, 512> buffer{};
    EXPECT_EQ(platform::currentDirectory(buffer.data(), buffer.size()), 0);
    return buffer.data();
}

class PathTest : public ::testing::Test {
  protected:
    DosDirectory dos;
};

TEST_F(PathTest, StartsOnDriveCAtTheWorkingDirectory) {
    EXPECT_EQ(platform::currentDrive(), 3);
    std::string expected = "C:" + dos.hostPath();
    for (char& c : expected)
        if (c == '/')
            c = '\\';
    EXPECT_EQ(current(), expected);
    EXPECT_EQ(dos.dosPath(), expected);
}

TEST_F(PathTest, HostPathsOfDosPaths) {
    dos.dir().makeDirectory("keys");
    const std::string here = dos.hostPath();
    struct Case {
        const char* dos;
        std::string host;
    } cases[] = {
        {"C:\\home\\ann\\keys", "/home/ann/keys"},
        {"c:\\home\\ann", "/home/ann"},
        {"C:\\", "/"},
        {"\\etc\\x", "/etc/x"},
        {"PWINDEX.INS", here + "/PWINDEX.INS"},
        {"keys\\a.txt", here + "/keys/a.txt"},
        {"C:keys", here + "/keys"},
        {"C:", here},
        {".\\keys\\..\\b", here + "/b"},
        {"C:\\..\\..\\x", "/x"},
        {"C:\\a\\\\b\\", "/a/b"},
        {"C:\\caf\xe9.txt", "/caf\xe9.txt"}, // bytes pass through unchanged
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::test_hooks::hostPath(c.dos), c.host) << c.dos;
}

TEST_F(PathTest, RootDirectoryEndsInABackslash) {
    ASSERT_EQ(platform::setCurrentDirectory("C:\\"), 0);
    EXPECT_EQ(current(), "C:\\");
    EXPECT_EQ(std::filesystem::current_path(), "/");
}

TEST_F(PathTest, SetCurrentDirectoryMovesTheWorkingDirectoryOfTheCurrentDrive) {
    dos.dir().makeDirectory("sub");
    ASSERT_EQ(platform::setCurrentDirectory("sub"), 0);
    EXPECT_EQ(std::filesystem::current_path(), dos.dir().file("sub"));
    EXPECT_EQ(current(), dos.dosPath() + "\\sub");
}

TEST_F(PathTest, SetCurrentDirectoryFailsForAMissingDirectoryOrAFile) {
    dos.dir().write("plain", "x");
    const std::string before = current();
    for (const char* path : {"nothere", "C:\\no\\such\\dir", "plain", ""})
        EXPECT_EQ(platform::setCurrentDirectory(path), -1) << path;
    EXPECT_EQ(current(), before);
}

TEST_F(PathTest, CurrentDirectoryRefusesABufferTooSmall) {
    const std::string text = current();
    std::array<char, 512> buffer{};
    EXPECT_EQ(platform::currentDirectory(buffer.data(), static_cast<uint16_t>(text.size())), -1);
    EXPECT_EQ(platform::currentDirectory(buffer.data(), static_cast<uint16_t>(text.size() + 1)), 0);
    EXPECT_EQ(buffer.data(), text);
}

TEST_F(PathTest, SelectDriveOfAnUnknownNumberChangesNothing) {
    for (int16_t number : {0, -1, 4, 27, 300}) {
        EXPECT_EQ(platform::selectDrive(number), 26);
        EXPECT_EQ(platform::currentDrive(), 3) << number;
    }
}

TEST_F(PathTest, AnotherDriveHasItsOwnCurrentDirectory) {
    const auto& d = dos.mapDrive('D');
    d.makeDirectory("work");
    // Setting D:'s directory does not make D: current.
    ASSERT_EQ(platform::setCurrentDirectory("D:\\work"), 0);
    EXPECT_EQ(platform::currentDrive(), 3);
    EXPECT_EQ(std::filesystem::current_path(), dos.hostPath());
    EXPECT_EQ(platform::test_hooks::hostPath("D:notes"), d.file("work/notes"));
    EXPECT_EQ(platform::test_hooks::hostPath("D:\\notes"), d.file("notes"));

    platform::selectDrive(4);
    EXPECT_EQ(platform::currentDrive(), 4);
    EXPECT_EQ(current(), "D:\\work");
    EXPECT_EQ(std::filesystem::current_path(), d.file("work"));
    EXPECT_EQ(platform::test_hooks::hostPath("x"), d.file("work/x"));
    // C: kept its own directory.
    EXPECT_EQ(platform::test_hooks::hostPath("C:x"), dos.dir().file("x"));
    // ".." at the drive's root stays inside the drive.
    EXPECT_EQ(platform::test_hooks::hostPath("D:\\..\\..\\etc"), d.file("etc"));
}

TEST_F(PathTest, MissingDirectoryOnAnotherDriveLeavesItsDirectoryAlone) {
    const auto& d = dos.mapDrive('E');
    platform::selectDrive(5);
    EXPECT_EQ(platform::setCurrentDirectory("E:\\gone"), -1);
    EXPECT_EQ(platform::currentDrive(), 5);
    EXPECT_EQ(current(), "E:\\");
    EXPECT_EQ(std::filesystem::current_path(), d.path());
}

TEST_F(PathTest, DosPathOfMappedAndUnmappedDirectories) {
    const auto& d = dos.mapDrive('D');
    EXPECT_EQ(platform::dosPath(d.file("a/b")), "D:\\a\\b");
    EXPECT_EQ(platform::dosPath(d.path()), "D:\\");
    EXPECT_EQ(platform::dosPath("/usr/share"), "C:\\usr\\share");
    EXPECT_EQ(platform::dosPath("/"), "C:\\");
}

TEST_F(PathTest, UnmappedDriveNamesNoPath) {
    EXPECT_EQ(platform::test_hooks::hostPath("Q:\\x"), "");
    EXPECT_EQ(platform::setCurrentDirectory("Q:\\"), -1);
    platform::mapDrive('D', dos.hostPath());
    platform::selectDrive(4);
    platform::mapDrive('D', "");
    EXPECT_EQ(platform::currentDrive(), 3);
    EXPECT_EQ(platform::test_hooks::hostPath("D:\\x"), "");
}

} // namespace

namespace {

// A name is found as DOS finds the files of a FAT disk, whatever the case of its last element.
TEST_F(PathTest, NamesAreFoundWhateverTheirCase) {
    struct {
        std::vector<std::string> files;
        const char* asked;
        std::optional<std::string> found;
    } cases[] = {
        {{"PWINDEX.INS"}, "PWINDEX.INS", "PWINDEX.INS"},
        {{"pwindex.ins"}, "PWINDEX.INS", "pwindex.ins"},
        {{"PwIndex.Ins"}, "PWINDEX.INS", "PwIndex.Ins"},
        {{}, "PWINDEX.INS", "PWINDEX.INS"},
        {{"pwindex.ins", "PWINDEX.INS"}, "PWINDEX.INS", "PWINDEX.INS"},
        {{"pwindex.ins", "Pwindex.ins"}, "PWINDEX.INS", std::nullopt},
        {{"pwindex.insx", "xpwindex.ins"}, "PWINDEX.INS", "PWINDEX.INS"},
        // Only ASCII letters fold: bytes above 127 must match exactly.
        {{"\xe9t\xe9.ini"}, "\xc9T\xc9.INI", "\xc9T\xc9.INI"},
        {{"tarvelin.ini"}, "sub\\TARVELIN.INI", "sub\\tarvelin.ini"},
        {{"tarvelin.ini"}, "C:sub\\TARVELIN.INI", "C:sub\\tarvelin.ini"},
    };
    for (const auto& c : cases) {
        testing_support::TempDirectory folder;
        folder.makeDirectory("sub");
        for (const std::string& name : c.files) {
            folder.write(name, name);
            folder.write("sub/" + name, name);
        }
        ASSERT_EQ(platform::setCurrentDirectory(platform::dosPath(folder.path()).c_str()), 0);
        EXPECT_EQ(platform::nameAsFound(c.asked), c.found) << c.asked;
    }
}

TEST_F(PathTest, DirectoryNamesAreListed) {
    dos.dir().write("b", "");
    dos.dir().makeDirectory("a");
    std::vector<std::string> names = platform::namesInDirectory(".");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(platform::namesInDirectory("gone").empty());
}

} // namespace
