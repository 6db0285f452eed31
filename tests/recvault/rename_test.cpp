// The last step of compaction: the finished copy replaces the index in one rename. A file layer
// sees the moment of the rename, and makes it fail, which permissions cannot do for a test that
// runs as root.
#include "platform/file.h"
#include "recvault_fixture.h"

#include <cerrno>

namespace recvault_test {
namespace {

namespace fs = std::filesystem;

// Takes in the index and the copy as they are when the rename comes, and may refuse it.
struct WatchedRename final : platform::FileLayer {
    WatchedRename(fs::path index, bool refuse)
        : index(std::move(index)), refuse(refuse), previous(platform::setFileLayer(this)) {}
    ~WatchedRename() override { platform::setFileLayer(previous); }
    WatchedRename(const WatchedRename&) = delete;
    WatchedRename& operator=(const WatchedRename&) = delete;

    int rename(const char* from, const char* to, bool replace) override {
        ++calls;
        indexAtRename = readBytes(index);
        copyAtRename = readBytes(from);
        if (refuse) {
            errno = EBUSY;
            return -1;
        }
        return FileLayer::rename(from, to, replace);
    }

    fs::path index;
    bool refuse;
    platform::FileLayer* previous;
    int calls = 0;
    Bytes indexAtRename;
    Bytes copyAtRename;
};

class RenameTest : public RecvaultTest {
  protected:
    void SetUp() override {
        RecvaultTest::SetUp();
        writeBytes(dir.host("PWINDEX.INS"), original);
    }

    const Bytes live = indexRecord("Alpha") + indexRecord("Charlie");
    const Bytes original = indexRecord("Alpha") + Bytes(44, '\0') + indexRecord("Charlie");
};

TEST_F(RenameTest, TheIndexStaysWholeUntilTheCompleteCopyReplacesIt) {
    WatchedRename layer(dir.host("PWINDEX.INS"), false);
    EXPECT_EQ(REORGINDEXFILE(), 0);
    ASSERT_EQ(layer.calls, 1);
    EXPECT_EQ(layer.indexAtRename, original); // never deleted before the rename
    EXPECT_EQ(layer.copyAtRename, live);
    EXPECT_EQ(readBytes(dir.host("PWINDEX.INS")), live);
    EXPECT_FALSE(fs::exists(dir.host("PWTEMP.INS")));
}

TEST_F(RenameTest, AFailedRenameLeavesTheOldIndexWholeWithoutAMessage) {
    WatchedRename layer(dir.host("PWINDEX.INS"), true);
    EXPECT_EQ(REORGINDEXFILE(), -1);
    ASSERT_EQ(layer.calls, 1);
    EXPECT_TRUE(recorder.boxes().empty());
    EXPECT_EQ(readBytes(dir.host("PWINDEX.INS")), original);
    // The copy served nobody; leaving it would only bring the question next time.
    EXPECT_FALSE(fs::exists(dir.host("PWTEMP.INS")));
}

} // namespace
} // namespace recvault_test
