#include "platform/profile_string.h"
#include "tests/support/failing_write_layer.h"
#include "tests/support/file_call_layer.h"
#include "tests/support/file_event_layer.h"
#include "tests/support/temp_directory.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::DosDirectory;

class ProfileStringTest : public ::testing::Test {
  protected:
    DosDirectory dos;

    std::string get(const char* section, const char* key, const char* fallback = "dflt",
                    int16_t size = 64, const char* file = "T.INI") {
        std::array<char, 128> buffer;
        buffer.fill('#');
        int16_t n = GetPrivateProfileString(section, key, fallback, buffer.data(), size, file);
        std::string text(buffer.data());
        EXPECT_EQ(n, static_cast<int16_t>(text.size()));
        return text;
    }
};

TEST_F(ProfileStringTest, ReadsByTheUsualRules) {
    dos.dir().write("T.INI", "; comment\r\n"
                             "[Other]\r\n"
                             "Unique=111111\r\n"
                             "  [ TARVELIN ]  \r\n"
                             "  Unique  =  000041  \r\n"
                             "Empty=\r\n"
                             "Spaced = a b c \r\n"
                             "Unique=999999\r\n"
                             "[tarvelin]\r\n"
                             "Late=1\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"TARVELIN", "Unique", "000041"}, // first entry of the first such section
        {"tarvelin", "UNIQUE", "000041"}, // names without regard to case
        {" TARVELIN ", " Unique ", "000041"},
        {"Other", "Unique", "111111"},
        {"TARVELIN", "Empty", ""},
        {"TARVELIN", "Spaced", "a b c"},
        {"TARVELIN", "Missing", "dflt"},
        {"Nowhere", "Unique", "dflt"},
        {"TARVELIN", "Late", "dflt"}, // a second section of the same name is not read
    };
    for (const auto& c : cases)
        EXPECT_EQ(get(c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST_F(ProfileStringTest, OnePairOfEnclosingDoubleQuotesIsDropped) {
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"k=\"000041\"", "000041"},
        {"k =  \"  a b  \"  ", "  a b  "}, // blanks inside the quotes stay
        {"k=\"\"", ""},
        {"k=\"\"x\"\"", "\"x\""}, // one pair only
        {"k=\"", "\""},
        {"k=\"a", "\"a"},
        {"k=a\"", "a\""},
        {"k=a \"b\"", "a \"b\""},
        {"k='a'", "'a'"},
    };
    for (const auto& c : cases) {
        dos.dir().write("T.INI", std::string("[S]\r\n") + c.line + "\r\n");
        EXPECT_EQ(get("S", "k"), c.expected) << c.line;
    }
    // The value is cut to the buffer after its quotes are dropped.
    dos.dir().write("T.INI", "[TARVELIN]\nUnique=\"1234567\"\n");
    EXPECT_EQ(get("TARVELIN", "Unique", "000000", 7), "123456");
}

TEST_F(ProfileStringTest, AByteOrderMarkBeforeTheFirstSectionIsSkippedAndKept) {
    const std::string mark = "\xEF\xBB\xBF";
    dos.dir().write("T.INI", mark + "[TARVELIN]\r\nUnique=000041\r\n");
    EXPECT_EQ(get("TARVELIN", "Unique"), "000041");
    std::array<char, 32> buffer{};
    const int16_t n = GetPrivateProfileString(nullptr, nullptr, "", buffer.data(), 32, "T.INI");
    EXPECT_EQ(std::string(buffer.data(), static_cast<size_t>(n) + 1),
              std::string("TARVELIN\0\0", 10));
    // A write changes the key of that section: no second section, the mark where it was.
    ASSERT_EQ(WritePrivateProfileString("TARVELIN", "Unique", "000042", "T.INI"), TRUE);
    EXPECT_EQ(dos.dir().read("T.INI"), mark + "[TARVELIN]\r\nUnique=000042\r\n");
    // Only at the very start is it a mark.
    dos.dir().write("T.INI", "\r\n" + mark + "[TARVELIN]\r\nUnique=000041\r\n");
    EXPECT_EQ(get("TARVELIN", "Unique"), "dflt");
}

TEST_F(ProfileStringTest, DefaultForAMissingFileIsTrimmedAndCut) {
    EXPECT_EQ(get("TARVELIN", "Unique", "000000", 7, "NONE.INI"), "000000");
    EXPECT_EQ(get("TARVELIN", "Unique", "  000000  ", 7, "NONE.INI"), "000000");
    EXPECT_EQ(get("TARVELIN", "Unique", "000000", 4, "NONE.INI"), "000");
    EXPECT_EQ(get("TARVELIN", "Unique", nullptr, 7, "NONE.INI"), "");
    EXPECT_EQ(get("TARVELIN", "Unique", "x", 7, "Q:\\NONE.INI"), "x");
}

TEST_F(ProfileStringTest, ValueIsCutToTheBuffer) {
    dos.dir().write("T.INI", "[TARVELIN]\nUnique=1234567\n");
    struct Case {
        int16_t size;
        const char* expected;
    } cases[] = {{7, "123456"}, {8, "1234567"}, {64, "1234567"}, {2, "1"}, {1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(get("TARVELIN", "Unique", "d", c.size), c.expected) << c.size;
    std::array<char, 4> untouched{'#', '#', '#', '#'};
    EXPECT_EQ(GetPrivateProfileString("TARVELIN", "Unique", "", untouched.data(), 0, "T.INI"), 0);
    EXPECT_EQ(untouched[0], '#');
}

TEST_F(ProfileStringTest, ListsSectionsAndKeys) {
    dos.dir().write("T.INI", "[A]\nx=1\ny=2\n[B]\n");
    std::array<char, 32> buffer{};
    int16_t n = GetPrivateProfileString("A", nullptr, "", buffer.data(), 32, "T.INI");
    EXPECT_EQ(std::string(buffer.data(), static_cast<size_t>(n) + 1), std::string("x\0y\0\0", 5));
    n = GetPrivateProfileString(nullptr, nullptr, "", buffer.data(), 32, "T.INI");
    EXPECT_EQ(std::string(buffer.data(), static_cast<size_t>(n) + 1), std::string("A\0B\0\0", 5));
}

TEST_F(ProfileStringTest, WriteCreatesTheFileAndTheSection) {
    ASSERT_EQ(WritePrivateProfileString("TARVELIN", "Unique", "000001", "NEW.INI"), TRUE);
    EXPECT_EQ(dos.dir().read("NEW.INI"), "[TARVELIN]\r\nUnique=000001\r\n");
    EXPECT_EQ(get("TARVELIN", "Unique", "", 7, "NEW.INI"), "000001");
}

TEST_F(ProfileStringTest, WriteReplacesTheKeyInPlaceAndKeepsEveryOtherLine) {
    const std::string before = "; my settings\n"
                               "[Other]\n"
                               "Unique=5\n"
                               "\n"
                               "[Tarvelin]\n"
                               "First=a\n"
                               "  unique = 000041\n"
                               "Last=z\n"
                               "\n"
                               "[Tail]\n"
                               "k=v\n";
    dos.dir().write("T.INI", before);
    ASSERT_EQ(WritePrivateProfileString("TARVELIN", "Unique", "000042", "T.INI"), TRUE);
    std::string expected = before;
    expected.replace(expected.find("  unique = 000041"), 17, "Unique=000042");
    EXPECT_EQ(dos.dir().read("T.INI"), expected);

    // A new key goes to the end of its section, before the blank line.
    ASSERT_EQ(WritePrivateProfileString("Tarvelin", "New", "1", "T.INI"), TRUE);
    expected.insert(expected.find("\n\n[Tail]") + 1, "New=1\n");
    EXPECT_EQ(dos.dir().read("T.INI"), expected);

    // A new section goes to the end of the file, after a blank line.
    ASSERT_EQ(WritePrivateProfileString("Fresh", "k", "v", "T.INI"), TRUE);
    EXPECT_EQ(dos.dir().read("T.INI"), expected + "\n[Fresh]\nk=v\n");
}

TEST_F(ProfileStringTest, WriteRemovesAKeyOrASection) {
    dos.dir().write("T.INI", "[A]\nx=1\ny=2\n[B]\nz=3\n");
    ASSERT_EQ(WritePrivateProfileString("A", "x", nullptr, "T.INI"), TRUE);
    EXPECT_EQ(dos.dir().read("T.INI"), "[A]\ny=2\n[B]\nz=3\n");
    ASSERT_EQ(WritePrivateProfileString("a", nullptr, nullptr, "T.INI"), TRUE);
    EXPECT_EQ(dos.dir().read("T.INI"), "[B]\nz=3\n");
}

TEST_F(ProfileStringTest, WriteRefusesWhatWouldBreakTheFile) {
    dos.dir().write("T.INI", "[A]\nx=1\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* file;
    } cases[] = {
        {"A", "x", "1\n[B]\ny=2", "T.INI"}, // a line break would add lines
        {"A\r\n", "x", "1", "T.INI"},       {nullptr, "x", "1", "T.INI"}, {"A", "", "1", "T.INI"},
        {"A", "x", "1", "nodir\\T.INI"},    {"A", "x", "1", "Q:\\T.INI"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, c.file), FALSE) << c.file;
    EXPECT_EQ(dos.dir().read("T.INI"), "[A]\nx=1\n");
}

TEST_F(ProfileStringTest, AFailedWriteLeavesTheOldFileWhole) {
    const std::string before = "[TARVELIN]\r\nUnique=000041\r\n";
    dos.dir().write("T.INI", before);
    for (unsigned long limit = 0; limit < before.size(); ++limit) {
        for (auto mode : {testing_support::FailingWriteLayer::Mode::Fail,
                          testing_support::FailingWriteLayer::Mode::Short}) {
            testing_support::FailingWriteLayer layer(limit, mode);
            EXPECT_EQ(WritePrivateProfileString("TARVELIN", "Unique", "000042", "T.INI"), FALSE)
                << limit;
        }
        EXPECT_EQ(dos.dir().read("T.INI"), before) << limit;
    }
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dos.hostPath()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

} // namespace

namespace {

TEST_F(ProfileStringTest, ALinkOrFifoInTheFilesPlaceIsNeitherReadNorWritten) {
    testing_support::TempDirectory outside;
    outside.write("T.INI", "[TARVELIN]\r\nUnique=000041\r\n");
    ASSERT_EQ(::symlink(outside.file("T.INI").c_str(), dos.dir().file("T.INI").c_str()), 0);
    EXPECT_EQ(get("TARVELIN", "Unique"), "dflt");
    EXPECT_EQ(WritePrivateProfileString("TARVELIN", "Unique", "000042", "T.INI"), FALSE);
    EXPECT_EQ(outside.read("T.INI"), "[TARVELIN]\r\nUnique=000041\r\n");
    ASSERT_EQ(::mkfifo(dos.dir().file("F.INI").c_str(), 0600), 0);
    EXPECT_EQ(get("TARVELIN", "Unique", "dflt", 64, "F.INI"), "dflt");
    EXPECT_EQ(WritePrivateProfileString("TARVELIN", "Unique", "000042", "F.INI"), FALSE);
}

TEST_F(ProfileStringTest, AWriteFlushesTheFileAndThenItsDirectory) {
    testing_support::FileEventLayer layer(0, testing_support::FileEventLayer::At::fail);
    ASSERT_EQ(WritePrivateProfileString("TARVELIN", "Unique", "000001", "T.INI"), TRUE);
    ASSERT_EQ(layer.log().size(), 4u);
    EXPECT_EQ(layer.log()[1], "flush");
    EXPECT_EQ(layer.log()[2].substr(0, 13), "rename T.INI.");
    EXPECT_EQ(layer.log()[3], "flush");
}

} // namespace

namespace {

using testing_support::FileCall;
using testing_support::FileCallLayer;

TEST_F(ProfileStringTest, AWriteReadsTheFileAndPutsItsNewFormInPlaceThroughTheFileLayer) {
    dos.dir().write("T.INI", "[TARVELIN]\r\nUnique=000041\r\n");
    FileCallLayer layer;
    ASSERT_EQ(WritePrivateProfileString("TARVELIN", "Unique", "000042", "T.INI"), TRUE);
    std::vector<std::string> seen;
    for (const auto& call : layer.calls()) {
        const bool temporary = call.file.rfind("T.INI.", 0) == 0 && call.file.size() == 12;
        seen.push_back(std::string(nameOf(call.kind)) + " " +
                       (temporary              ? "new"
                        : call.file == "T.INI" ? "T.INI"
                                               : "directory") +
                       (call.to.empty() ? "" : " " + call.to));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"open T.INI", "fstat T.INI", "read T.INI",
                                              "read T.INI", "close T.INI", "open new", "write new",
                                              "flush new", "close new", "rename new T.INI",
                                              "flushDirectory directory"}))
        << layer.describe();
}

TEST_F(ProfileStringTest, AFailedCallOfAnyKindLeavesTheOldFileAndNoOtherBehind) {
    const std::string before = "[TARVELIN]\r\nUnique=000041\r\n";
    const std::string after = "[TARVELIN]\r\nUnique=000042\r\n";
    struct Case {
        FileCall kind;
        unsigned long n; // the call of that kind that fails
        BOOL result;
        std::string left;
    } cases[] = {
        {FileCall::open, 1, FALSE, before},  // the file's own
        {FileCall::fstat, 1, FALSE, before}, //
        {FileCall::read, 1, FALSE, before},  //
        {FileCall::open, 2, FALSE, before},  // the new file's
        {FileCall::write, 1, FALSE, before}, //
        {FileCall::flush, 1, FALSE, before}, //
        {FileCall::close, 2, FALSE, before}, // the new file's: its bytes may be lost
        {FileCall::rename, 1, FALSE, before},
        // The new file is in place, but its name may not survive a crash: not written.
        {FileCall::flushDirectory, 1, FALSE, after},
        // A file that was only read loses nothing when its close fails.
        {FileCall::close, 1, TRUE, after},
    };
    for (const auto& c : cases) {
        dos.dir().write("T.INI", before);
        FileCallLayer layer;
        layer.fail(c.kind, c.n, EIO);
        EXPECT_EQ(WritePrivateProfileString("TARVELIN", "Unique", "000042", "T.INI"), c.result)
            << nameOf(c.kind) << " " << c.n << "\n"
            << layer.describe();
        EXPECT_TRUE(layer.tripped()) << nameOf(c.kind) << " " << c.n;
        EXPECT_EQ(dos.dir().read("T.INI"), c.left) << nameOf(c.kind) << " " << c.n;
        int entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dos.hostPath()))
            ++entries;
        EXPECT_EQ(entries, 1) << nameOf(c.kind) << " " << c.n;
    }
}

} // namespace
