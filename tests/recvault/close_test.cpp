// Compaction when the finished copy cannot be closed: the copy may be short, so the index stays
// exactly as it was and the copy is removed.
#include "recvault_fixture.h"
#include "tests/support/file_call_layer.h"

#include <cerrno>

namespace recvault_test {
namespace {

namespace fs = std::filesystem;

TEST_F(RecvaultTest, ACopyThatCannotBeClosedLeavesTheIndexAsItWas) {
    const Bytes original = indexRecord("Alpha") + Bytes(44, '\0') + indexRecord("Charlie");
    writeBytes(dir.host("PWINDEX.INS"), original);
    {
        testing_support::FileCallLayer failing;
        failing.fail(testing_support::FileCall::close, 0, EIO, "PWTEMP.INS");
        EXPECT_EQ(REORGINDEXFILE(), -1);
    }
    // The empty copy made by CREATEINDEXFILE fails to close too; each close tells its failure.
    EXPECT_EQ(recorder.texts(), std::vector<std::string>(2, "Error when closing file."));
    EXPECT_EQ(readBytes(dir.host("PWINDEX.INS")), original);
    EXPECT_FALSE(fs::exists(dir.host("PWTEMP.INS")));
}

} // namespace
} // namespace recvault_test
