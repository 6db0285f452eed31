// A profile file that cannot be read: the library tells "Error when reading file.", and the
// store adds nothing of its own (the file is not said to be damaged); the current profile and
// the document stay as they were.
#include "tests/profiles/store_fixture.h"
#include "tests/profiles/store_list_dialog.h"
#include "tests/support/file_call_layer.h"

#include <cerrno>

namespace {

using store_test::caption;
using store_test::indexEntry;
using store_test::profileBytes;
using store_test::StoreTest;
using testing_support::FileCall;
using testing_support::FileCallLayer;

class ReadFailureTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        PasswordProfile saved = passwordProfile;
        saved.passwordLength = 12;
        saved.separateCase = 1;
        writeIndex({indexEntry("alpha", "PW000001.QRL")});
        dir().write("PW000001.QRL", profileBytes(saved));
        current = passwordProfile;
    }
    PasswordProfile current;
};

TEST_F(ReadFailureTest, AFailedReadOfAnyRecordIsToldAsOneAndLoadsNothing) {
    for (unsigned long n = 1; n <= profileRecordCount; ++n) {
        boxes.clear();
        FileCallLayer layer;
        layer.fail(FileCall::read, n, EIO, "PW000001.QRL");
        EXPECT_EQ(readProfileFile("PW000001.QRL"), 0) << n;
        EXPECT_TRUE(layer.tripped()) << n;
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when reading file."}) << n;
        EXPECT_EQ(std::memcmp(&passwordProfile, &current, sizeof current), 0) << n;
    }
}

TEST_F(ReadFailureTest, OpenOfAProfileThatCannotBeReadKeepsTheDocument) {
    SetWindowText(mainWindow, "Quorrel -  (new password-profile) - *");
    documentState.isNew = 1;
    documentState.isDirty = 1;
    {
        FileCallLayer layer;
        layer.fail(FileCall::read, 1, EIO, "PW000001.QRL");
        dialogAccepted = 0;
        store_test::ListDialog open(1);
        open.choose({0});
        open.ok();
    }
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when reading file."});
    EXPECT_EQ(dialogAccepted, 0);
    EXPECT_EQ(caption(), "Quorrel -  (new password-profile) - *");
    EXPECT_EQ(documentState.isNew, 1);
    EXPECT_EQ(std::memcmp(&passwordProfile, &current, sizeof current), 0);
}

} // namespace
