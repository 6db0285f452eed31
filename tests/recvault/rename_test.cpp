// The last step of compaction: the finished copy replaces the index in one rename. The test
// takes the place of the C library's rename to see the moment of the rename and to make it
// fail, which permissions cannot do for a test that runs as root.
#include "recvault_fixture.h"

#include <cerrno>
#include <dlfcn.h>

namespace {

bool failRename = false;
int renameCalls = 0;
std::filesystem::path watchedIndex;
recvault_test::Bytes indexAtRename;
recvault_test::Bytes copyAtRename;

} // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
    ++renameCalls;
    indexAtRename = recvault_test::readBytes(watchedIndex);
    copyAtRename = recvault_test::readBytes(from);
    if (failRename) {
        errno = EBUSY;
        return -1;
    }
    using RenameFn = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<RenameFn>(dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}

namespace recvault_test {
namespace {

namespace fs = std::filesystem;

class RenameTest : public RecvaultTest {
  protected:
    void SetUp() override {
        RecvaultTest::SetUp();
        watchedIndex = dir.host("PWINDEX.INS");
        renameCalls = 0;
        writeBytes(watchedIndex, original);
    }
    void TearDown() override {
        failRename = false;
        RecvaultTest::TearDown();
    }

    const Bytes live = indexRecord("Alpha") + indexRecord("Charlie");
    const Bytes original = indexRecord("Alpha") + Bytes(44, '\0') + indexRecord("Charlie");
};

TEST_F(RenameTest, TheIndexStaysWholeUntilTheCompleteCopyReplacesIt) {
    EXPECT_EQ(REORGINDEXFILE(), 0);
    ASSERT_EQ(renameCalls, 1) << "the platform did not rename through rename()";
    EXPECT_EQ(indexAtRename, original); // never deleted before the rename
    EXPECT_EQ(copyAtRename, live);
    EXPECT_EQ(readBytes(watchedIndex), live);
    EXPECT_FALSE(fs::exists(dir.host("PWTEMP.INS")));
}

TEST_F(RenameTest, AFailedRenameLeavesTheOldIndexWholeWithoutAMessage) {
    failRename = true;
    EXPECT_EQ(REORGINDEXFILE(), -1);
    ASSERT_EQ(renameCalls, 1) << "the platform did not rename through rename()";
    EXPECT_TRUE(recorder.boxes().empty());
    EXPECT_EQ(readBytes(watchedIndex), original);
    // The copy served nobody; leaving it would only bring the question next time.
    EXPECT_FALSE(fs::exists(dir.host("PWTEMP.INS")));
}

} // namespace
} // namespace recvault_test
