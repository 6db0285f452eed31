// Compaction of PWINDEX.INS: the live records stay, in order; a failure at any step leaves the
// index as it was and no copy behind; the copy replaces the index in one rename.
#include "platform/file.h"
#include "recvault_fixture.h"
#include "tests/support/file_event_layer.h"

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace recvault_test {
namespace {

namespace fs = std::filesystem;

const Bytes A = indexRecord("Alpha", "PW000001.QRL");
const Bytes B = indexRecord("Bravo", "PW000002.QRL");
const Bytes C = indexRecord("Charlie", "PW000003.QRL");

Bytes marked(Bytes record) {
    record[0] = '\0';
    return record;
}

class CompactionTest : public RecvaultTest {
  protected:
    fs::path index() const { return dir.host("PWINDEX.INS"); }
    fs::path temporary() const { return dir.host("PWTEMP.INS"); }
};

TEST_F(CompactionTest, KeepsTheLiveRecordsInTheirOrder) {
    struct Case {
        const char* name;
        Bytes before;
        Bytes after;
    };
    const Case cases[] = {
        {"nothing marked", A + B + C, A + B + C},
        {"middle marked", A + marked(B) + C, A + C},
        {"all marked", marked(A) + marked(B), ""},
        {"empty", "", ""},
        {"trailing piece of 12 bytes", A + B + Bytes(12, 'p'), A + B},
        {"marked record before a piece", marked(A) + B + Bytes(43, 'p'), B},
        {"a name that is only marked at byte 0", Bytes(1, '\0') + Bytes(43, 'x') + C, C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(index(), c.before);
        EXPECT_EQ(REORGINDEXFILE(), 0);
        ASSERT_TRUE(fs::exists(index())); // an empty index still exists
        EXPECT_EQ(readBytes(index()), c.after);
        EXPECT_FALSE(fs::exists(temporary()));
    }
    EXPECT_TRUE(recorder.boxes().empty());
}

TEST_F(CompactionTest, WorksInTheIndexDirectoryAndStaysThere) {
    writeBytes(index(), A + marked(B) + C);
    ASSERT_EQ(CHANGEDIR("C:\\"), 0);
    EXPECT_EQ(REORGINDEXFILE(), 0);
    EXPECT_EQ(fs::current_path(), dir.host());
    // Record C moved from number 2 to number 1.
    EXPECT_EQ(readBytes(index()).substr(44, 44), C);
}

TEST_F(CompactionTest, ALeftoverCopyBringsTheQuestionFirst) {
    struct Case {
        int16_t answer;
        int16_t result;
        Bytes index;
        bool leftoverKept;
    };
    for (const Case& c :
         {Case{IDOK, 0, A + C, false}, Case{IDCANCEL, -1, A + marked(B) + C, true}}) {
        SCOPED_TRACE(c.answer);
        recorder.clear();
        recorder.answer(c.answer);
        writeBytes(index(), A + marked(B) + C);
        writeBytes(temporary(), "left over");
        EXPECT_EQ(REORGINDEXFILE(), c.result);
        ASSERT_EQ(recorder.boxes().size(), 1u);
        EXPECT_EQ(recorder.boxes()[0].text, "The file exist. Delete and create?");
        EXPECT_EQ(recorder.boxes()[0].flags, MB_OKCANCEL | MB_ICONQUESTION);
        EXPECT_EQ(readBytes(index()), c.index);
        EXPECT_EQ(fs::exists(temporary()), c.leftoverKept);
        if (c.leftoverKept) {
            EXPECT_EQ(readBytes(temporary()), "left over");
        }
    }
}

TEST_F(CompactionTest, AMissingIndexIsReportedAndNoCopyIsMade) {
    EXPECT_EQ(REORGINDEXFILE(), -1);
    EXPECT_EQ(recorder.texts(), std::vector<std::string>{"Error when opening file!?"});
    EXPECT_FALSE(fs::exists(index()));
    EXPECT_FALSE(fs::exists(temporary()));
}

TEST_F(CompactionTest, AMissingIndexDirectoryIsReported) {
    RECVAULTINITVARIABLES(kOwner, 0, dir.dos("gone").c_str(), kCaption);
    EXPECT_EQ(REORGINDEXFILE(), -1);
    EXPECT_EQ(recorder.texts(), std::vector<std::string>{"Error when moving to a new directory."});
}

TEST_F(CompactionTest, ALinkInTheIndexsPlaceIsNotFollowed) {
    // A link to the process's own memory would open for reading and fail on the first page.
    fs::create_symlink("/proc/self/mem", index());
    EXPECT_EQ(REORGINDEXFILE(), -1);
    EXPECT_EQ(recorder.texts(), std::vector<std::string>{"Error when opening file!?"});
    EXPECT_TRUE(fs::is_symlink(index()));
    EXPECT_FALSE(fs::exists(temporary()));
}

// A leftover copy that is no file of the library's own (a link, a FIFO) is removed before the
// copy is made, never followed or opened: the compaction runs, asks nothing, and a link's target
// stays as it was.
TEST_F(CompactionTest, ALeftoverCopyThatIsNoFileIsRemovedAndItsTargetKept) {
    const Bytes original = A + marked(B) + C;
    for (const char* kind : {"link", "dangling link", "FIFO"}) {
        SCOPED_TRACE(kind);
        recorder.clear();
        writeBytes(index(), original);
        writeBytes(dir.host("target"), "not the program's");
        if (std::string(kind) == "FIFO") {
            ASSERT_EQ(::mkfifo(temporary().c_str(), 0600), 0);
        } else {
            fs::create_symlink(dir.host(std::string(kind) == "link" ? "target" : "gone"),
                               temporary());
        }
        EXPECT_EQ(REORGINDEXFILE(), 0);
        EXPECT_TRUE(recorder.boxes().empty());
        EXPECT_EQ(readBytes(dir.host("target")), "not the program's");
        EXPECT_FALSE(fs::exists(dir.host("gone")));
        EXPECT_EQ(readBytes(index()), A + C);
        EXPECT_FALSE(fs::exists(fs::symlink_status(temporary())));
    }
}

TEST_F(CompactionTest, AFifoInTheIndexsPlaceIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(index().c_str(), 0600), 0);
    EXPECT_EQ(REORGINDEXFILE(), -1);
    EXPECT_EQ(recorder.texts(), std::vector<std::string>{"Error when opening file!?"});
    EXPECT_FALSE(fs::exists(temporary()));
}

TEST_F(CompactionTest, AHundredThousandEntriesHalfMarked) {
    Bytes original;
    Bytes live;
    for (int i = 0; i < 100000; ++i) {
        const Bytes record = indexRecord("Profile " + std::to_string(i));
        original += i % 2 == 1 ? marked(record) : record;
        if (i % 2 == 0) {
            live += record;
        }
    }
    writeBytes(index(), original + "piece");
    EXPECT_EQ(REORGINDEXFILE(), 0);
    EXPECT_TRUE(recorder.boxes().empty());
    EXPECT_EQ(readBytes(index()), live);
}

// Lets `budget` bytes through, then fails: with `cutShort` the write that crosses the budget
// stores what fits and reports the shorter count (a disk that fills up), otherwise it fails
// outright. At every write the index must still be the original.
struct FailingWrites final : platform::WriteLayer {
    long write(int fd, const void* buffer, unsigned long count) override {
        indexIntactAtEveryWrite = indexIntactAtEveryWrite && readBytes(indexPath) == original;
        if (count <= budget) {
            budget -= count;
            return ::write(fd, buffer, count);
        }
        if (!cutShort || budget == 0) {
            return -1;
        }
        const unsigned long part = budget;
        budget = 0;
        return ::write(fd, buffer, part);
    }
    unsigned long budget = 0;
    bool cutShort = false;
    fs::path indexPath;
    Bytes original;
    bool indexIntactAtEveryWrite = true;
};

TEST_F(CompactionTest, AWriteThatFailsAfterAnyNumberOfBytesLeavesTheIndexWhole) {
    const Bytes original = A + marked(B) + C + B + Bytes(7, 'p');
    const unsigned long copySize = 3 * 44;
    for (const bool cutShort : {false, true}) {
        for (unsigned long n = 0; n <= copySize; ++n) {
            SCOPED_TRACE(testing::Message() << "cut short " << cutShort << ", after " << n);
            writeBytes(index(), original);
            recorder.clear();
            FailingWrites layer;
            layer.budget = n;
            layer.cutShort = cutShort;
            layer.indexPath = index();
            layer.original = original;
            platform::setWriteLayer(&layer);
            const int16_t result = REORGINDEXFILE();
            platform::setWriteLayer(nullptr);
            EXPECT_TRUE(layer.indexIntactAtEveryWrite);
            EXPECT_FALSE(fs::exists(temporary()));
            if (n < copySize) {
                EXPECT_EQ(result, -1);
                EXPECT_EQ(readBytes(index()), original);
                EXPECT_EQ(recorder.texts(), std::vector<std::string>{"Error when writing file."});
            } else {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(readBytes(index()), A + C + B);
                EXPECT_TRUE(recorder.boxes().empty());
            }
        }
    }
}

TEST_F(CompactionTest, TheCopyReachesTheDiskBeforeItReplacesTheIndex) {
    writeBytes(index(), A + marked(B) + C);
    std::vector<std::string> log;
    {
        testing_support::FileEventLayer layer(0, testing_support::FileEventLayer::At::fail);
        ASSERT_EQ(REORGINDEXFILE(), 0);
        log = layer.log();
    }
    const auto write = std::find(log.begin(), log.end(), "write 88");
    const auto rename = std::find(log.begin(), log.end(), "rename PWTEMP.INS PWINDEX.INS");
    ASSERT_NE(write, log.end()) << testing::PrintToString(log);
    ASSERT_NE(rename, log.end()) << testing::PrintToString(log);
    EXPECT_NE(std::find(write, rename, "flush"), rename)
        << "no flush between the copy's write and its rename: " << testing::PrintToString(log);
    EXPECT_EQ(readBytes(index()), A + C);
}

} // namespace
} // namespace recvault_test
