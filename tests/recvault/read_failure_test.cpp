// Compaction when reading the index fails, in its first block or a later one: the failure is
// told once, the index stays as it was and no copy is left.
#include "recvault_fixture.h"
#include "tests/support/file_call_layer.h"

#include <cerrno>

namespace recvault_test {
namespace {

namespace fs = std::filesystem;

using ReadFailureTest = RecvaultTest;

TEST_F(ReadFailureTest, AFailedReadInAnyBlockKeepsTheIndex) {
    // Enough entries for several blocks, one in three marked.
    Bytes original;
    for (int i = 0; i < 12000; ++i) {
        Bytes record = indexRecord("Profile " + std::to_string(i));
        if (i % 3 == 1) {
            record[0] = '\0';
        }
        original += record;
    }
    writeBytes(dir.host("PWINDEX.INS"), original);
    for (const unsigned long failing : {1, 2, 3}) {
        recorder.clear();
        {
            testing_support::FileCallLayer layer;
            layer.fail(testing_support::FileCall::read, failing, EIO, "PWINDEX.INS");
            EXPECT_EQ(REORGINDEXFILE(), -1) << failing;
            EXPECT_TRUE(layer.tripped()) << failing << ": the index has fewer blocks";
        }
        EXPECT_EQ(recorder.texts(), std::vector<std::string>{"Error when reading file."})
            << failing;
        EXPECT_EQ(readBytes(dir.host("PWINDEX.INS")), original) << failing;
        EXPECT_FALSE(fs::exists(dir.host("PWTEMP.INS"))) << failing;
    }
}

} // namespace
} // namespace recvault_test
