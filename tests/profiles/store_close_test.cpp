// Save as when the index cannot be closed after its entry went in and reached the disk: the
// entry is read back, and as it is there the document is named and saved.
#include "tests/profiles/store_fixture.h"
#include "tests/support/file_call_layer.h"

#include <cerrno>

namespace {

using store_test::caption;
using store_test::indexEntry;
using store_test::profileBytes;
using store_test::StoreTest;

TEST_F(StoreTest, AnEntryWrittenBeforeAFailedCloseIsShownAsSaved) {
    ASSERT_EQ(ensureProfileIndex(), 1);
    setTitleNew(newProfileCaption);
    markDirty();
    {
        testing_support::FileCallLayer failing;
        failing.fail(testing_support::FileCall::close, 0, EIO, "PWINDEX.INS");
        EXPECT_EQ(saveProfileAs("Kept"), 1);
    }
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when closing file."});
    // The entry went in and names a file that is there.
    EXPECT_EQ(dir().read("PWINDEX.INS"), indexEntry("Kept", "PW000001.QRL"));
    EXPECT_EQ(dir().read("PW000001.QRL"), profileBytes(passwordProfile));
    EXPECT_EQ(documentState.isNew, 0);
    EXPECT_EQ(documentState.indexRecord, 0);
    EXPECT_EQ(documentState.isDirty, 0);
    EXPECT_EQ(caption(), "Quorrel - Kept");
}

} // namespace
