// Index and record file operations: results, the failure convention with each message, the
// question before a file is replaced, and the edge cases of reading, writing and positioning.
#include "platform/file.h"
#include "recvault_fixture.h"
#include "tests/support/failing_write_layer.h"

namespace recvault_test {
namespace {

namespace fs = std::filesystem;

int openDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

using FilesTest = RecvaultTest;

// One failing call per export, each with the one message it must show.
struct FailureCase {
    const char* name;
    int32_t (*call)(const TempDir& dir);
    const char* message;
};

constexpr int16_t kBadHandle = 999;

const FailureCase kFailures[] = {
    {"CFILE", [](const TempDir& d) -> int32_t { return CFILE(d.dos("none\\A").c_str()); },
     "Error when creating file."},
    {"CREATEFILE", [](const TempDir& d) -> int32_t { return CREATEFILE(d.dos("none\\A").c_str()); },
     "Error when creating file."},
    {"CREATEINDEXFILE",
     [](const TempDir& d) -> int32_t { return CREATEINDEXFILE(d.dos("none\\A").c_str()); },
     "Error when creating file."},
    {"DELETEFILE", [](const TempDir& d) -> int32_t { return DELETEFILE(d.dos("GONE").c_str()); },
     "Error when deleting file."},
    {"DELETEINDEXFILE",
     [](const TempDir& d) -> int32_t { return DELETEINDEXFILE(d.dos("GONE").c_str()); },
     "Error when deleting file."},
    {"OPENSEQFILE",
     [](const TempDir& d) -> int32_t { return OPENSEQFILE(d.dos("GONE").c_str(), 0); },
     "Error when opening file!?"},
    {"OPENINDEXFILE",
     [](const TempDir& d) -> int32_t { return OPENINDEXFILE(d.dos("GONE").c_str(), 2); },
     "Error when opening file!?"},
    {"CLOSEFILE", [](const TempDir&) -> int32_t { return CLOSEFILE(kBadHandle); },
     "Error when closing file."},
    {"CLOSEINDEXFILE", [](const TempDir&) -> int32_t { return CLOSEINDEXFILE(kBadHandle); },
     "Error when closing file."},
    {"READFILE",
     [](const TempDir&) -> int32_t {
         char buffer[8];
         return READFILE(kBadHandle, buffer, sizeof buffer);
     },
     "Error when reading file."},
    {"READINDEXFILE",
     [](const TempDir&) -> int32_t {
         char buffer[44];
         return READINDEXFILE(kBadHandle, buffer, sizeof buffer);
     },
     "Error when reading file."},
    {"WRITEFILE", [](const TempDir&) -> int32_t { return WRITEFILE(kBadHandle, "abc", 3); },
     "Error when writing file."},
    {"WRITEINDEXFILE",
     [](const TempDir&) -> int32_t { return WRITEINDEXFILE(kBadHandle, RecVaultRecord{}, 44); },
     "Error when writing file."},
    {"POSITIONINDEXFILE",
     [](const TempDir&) -> int32_t { return POSITIONINDEXFILE(kBadHandle, 0, 0); },
     "Error when positioning in file."},
    {"CHANGEDIR", [](const TempDir& d) -> int32_t { return CHANGEDIR(d.dos("none").c_str()); },
     "Error when moving to a new directory."},
};

TEST_F(FilesTest, EveryFailureShowsItsOneMessageAndReturnsMinusOne) {
    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(c.name);
        recorder.clear();
        EXPECT_EQ(c.call(dir), -1);
        ASSERT_EQ(recorder.boxes().size(), 1u);
        EXPECT_EQ(recorder.boxes()[0].text, c.message);
        EXPECT_EQ(recorder.boxes()[0].caption, kCaption);
        EXPECT_EQ(recorder.boxes()[0].owner, kOwner);
        EXPECT_EQ(recorder.boxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
    }
}

TEST_F(FilesTest, FailedReadWriteAndPositionLeaveTheHandleOpen) {
    writeBytes(dir.host("F"), "0123456789");
    const int16_t file = OPENSEQFILE(dir.dos("F").c_str(), 0);
    ASSERT_GE(file, 0);
    EXPECT_EQ(WRITEFILE(file, "x", 1), -1); // opened for reading only
    EXPECT_EQ(POSITIONINDEXFILE(file, -5, 0), -1);
    char buffer[4] = {};
    EXPECT_EQ(READFILE(file, buffer, 4), 4);
    EXPECT_EQ(Bytes(buffer, 4), "0123");
    EXPECT_EQ(CLOSEFILE(file), 0);
    EXPECT_EQ(recorder.texts(), (std::vector<std::string>{"Error when writing file.",
                                                          "Error when positioning in file."}));
}

TEST_F(FilesTest, CreateFileOnANewNameAsksNothingAndLeavesAnEmptyClosedFile) {
    const int before = openDescriptors();
    EXPECT_GE(CREATEFILE(dir.dos("NEW").c_str()), 0);
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_TRUE(recorder.boxes().empty());
    ASSERT_TRUE(fs::exists(dir.host("NEW")));
    EXPECT_EQ(fs::file_size(dir.host("NEW")), 0u);
}

TEST_F(FilesTest, CreateFileOnAnExistingFileAsksAndObeysTheAnswer) {
    struct Case {
        int16_t answer;
        bool replaced;
    };
    for (const Case c : {Case{IDOK, true}, Case{IDCANCEL, false}}) {
        SCOPED_TRACE(c.answer);
        writeBytes(dir.host("OLD"), "kept bytes");
        recorder.clear();
        recorder.answer(c.answer);
        const int16_t result = CREATEINDEXFILE(dir.dos("OLD").c_str());
        ASSERT_EQ(recorder.boxes().size(), 1u); // the question, and nothing after Cancel
        EXPECT_EQ(recorder.boxes()[0].text, "The file exist. Delete and create?");
        EXPECT_EQ(recorder.boxes()[0].flags, MB_OKCANCEL | MB_ICONQUESTION);
        EXPECT_EQ(recorder.boxes()[0].caption, kCaption);
        EXPECT_EQ(recorder.boxes()[0].owner, kOwner);
        if (c.replaced) {
            EXPECT_GE(result, 0);
            EXPECT_EQ(readBytes(dir.host("OLD")), "");
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(readBytes(dir.host("OLD")), "kept bytes");
        }
    }
}

TEST_F(FilesTest, CfileEmptiesAnExistingFileAndHandsBackAnOpenHandle) {
    writeBytes(dir.host("F"), "old");
    const int16_t file = CFILE(dir.dos("F").c_str());
    ASSERT_GE(file, 0);
    EXPECT_TRUE(recorder.boxes().empty());
    EXPECT_EQ(fs::file_size(dir.host("F")), 0u);
    EXPECT_EQ(CLOSEFILE(file), 0);
}

TEST_F(FilesTest, RecreateIndexFile) {
    // A missing file: the delete complains, the file is made anyway.
    EXPECT_EQ(RECREATEINDEXFILE(dir.dos("IDX").c_str()), 0);
    EXPECT_EQ(recorder.texts(), std::vector<std::string>{"Error when deleting file."});
    EXPECT_EQ(fs::file_size(dir.host("IDX")), 0u);
    // An existing file: emptied without a word.
    recorder.clear();
    writeBytes(dir.host("IDX"), indexRecord("A"));
    EXPECT_EQ(RECREATEINDEXFILE(dir.dos("IDX").c_str()), 0);
    EXPECT_TRUE(recorder.boxes().empty());
    EXPECT_EQ(fs::file_size(dir.host("IDX")), 0u);
    // Nowhere to make it: both steps complain, -1.
    recorder.clear();
    EXPECT_EQ(RECREATEINDEXFILE(dir.dos("none\\IDX").c_str()), -1);
    EXPECT_EQ(recorder.texts(),
              (std::vector<std::string>{"Error when deleting file.", "Error when creating file."}));
}

TEST_F(FilesTest, DeleteFileRemovesTheFile) {
    writeBytes(dir.host("F"), "x");
    EXPECT_EQ(DELETEINDEXFILE(dir.dos("F").c_str()), 0);
    EXPECT_FALSE(fs::exists(dir.host("F")));
    EXPECT_TRUE(recorder.boxes().empty());
}

TEST_F(FilesTest, OpeningNeverCreatesOrEmptiesAFile) {
    for (const int16_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(OPENSEQFILE(dir.dos("MISSING").c_str(), mode), -1);
        EXPECT_FALSE(fs::exists(dir.host("MISSING")));
        writeBytes(dir.host("F"), "0123456789");
        const int16_t file = OPENINDEXFILE(dir.dos("F").c_str(), mode);
        ASSERT_GE(file, 0);
        EXPECT_EQ(POSITIONINDEXFILE(file, 0, 1), 0); // the position starts at byte 0
        if (mode != 0) {
            EXPECT_EQ(WRITEFILE(file, "ab", 2), 2);
        }
        EXPECT_EQ(CLOSEINDEXFILE(file), 0);
        EXPECT_EQ(readBytes(dir.host("F")), mode == 0 ? "0123456789" : "ab23456789");
    }
}

TEST_F(FilesTest, ReadsStopAtTheEndOfTheFileWithoutAMessage) {
    writeBytes(dir.host("IDX"), indexRecord("A") + Bytes(30, 'z'));
    const int16_t file = OPENINDEXFILE(dir.dos("IDX").c_str(), 0);
    ASSERT_GE(file, 0);
    char record[44];
    EXPECT_EQ(READINDEXFILE(file, record, 44), 44);
    EXPECT_EQ(Bytes(record, 44), indexRecord("A"));
    EXPECT_EQ(READINDEXFILE(file, record, 44), 30);
    EXPECT_EQ(READINDEXFILE(file, record, 44), 0);
    EXPECT_EQ(CLOSEINDEXFILE(file), 0);
    EXPECT_TRUE(recorder.boxes().empty());
}

TEST_F(FilesTest, WriteIndexFileWritesTheBytesOfItsOwnCopy) {
    const int16_t file = CFILE(dir.dos("IDX").c_str());
    ASSERT_GE(file, 0);
    RecVaultRecord record{};
    const Bytes bytes = indexRecord("Mail", "PW000007.QRL");
    bytes.copy(record.bytes, 44);
    EXPECT_EQ(WRITEINDEXFILE(file, record, 44), 44);
    EXPECT_EQ(WRITEINDEXFILE(file, record, 10), 10);
    // A count beyond the record writes the record and no byte behind it.
    EXPECT_EQ(WRITEINDEXFILE(file, record, 200), 44);
    EXPECT_EQ(CLOSEFILE(file), 0);
    EXPECT_EQ(readBytes(dir.host("IDX")), bytes + bytes.substr(0, 10) + bytes);
}

TEST_F(FilesTest, PositioningIs32BitsWideAndMayPassTheEnd) {
    writeBytes(dir.host("F"), Bytes(100, 'a'));
    const int16_t file = OPENINDEXFILE(dir.dos("F").c_str(), 2);
    ASSERT_GE(file, 0);
    EXPECT_EQ(POSITIONINDEXFILE(file, 0, 2), 100);
    EXPECT_EQ(POSITIONINDEXFILE(file, -10, 1), 90);
    EXPECT_EQ(POSITIONINDEXFILE(file, 44, 0), 44);
    // Past 64 KiB, where a 16-bit position would wrap.
    constexpr int32_t far = 70000;
    EXPECT_EQ(POSITIONINDEXFILE(file, far, 0), far);
    char buffer[4];
    EXPECT_EQ(READFILE(file, buffer, 4), 0);
    EXPECT_EQ(WRITEFILE(file, "end", 3), 3);
    EXPECT_EQ(POSITIONINDEXFILE(file, 0, 2), far + 3);
    EXPECT_EQ(CLOSEINDEXFILE(file), 0);
    EXPECT_EQ(fs::file_size(dir.host("F")), static_cast<uintmax_t>(far + 3));
    EXPECT_TRUE(recorder.boxes().empty());
}

TEST_F(FilesTest, AShortWriteReturnsTheSmallerCountWithoutAMessage) {
    const int16_t file = CFILE(dir.dos("F").c_str());
    ASSERT_GE(file, 0);
    int16_t written = -1;
    {
        testing_support::FailingWriteLayer nearlyFull(
            3, testing_support::FailingWriteLayer::Mode::Short);
        written = WRITEFILE(file, "0123456789", 10);
    }
    EXPECT_GE(written, 0);
    EXPECT_LT(written, 10);
    EXPECT_EQ(fs::file_size(dir.host("F")), static_cast<uintmax_t>(written));
    EXPECT_EQ(CLOSEFILE(file), 0);
    EXPECT_TRUE(recorder.boxes().empty());
}

} // namespace
} // namespace recvault_test
