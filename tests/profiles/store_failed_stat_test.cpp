// A file the store or the library has just made is removed again when the step after its
// creation (fstat) fails: Save as, Save and Delete leave no empty PWnnnnnn.TMP or PWTEMP.INS.
#include "platform/message_box.h"
#include "tests/profiles/store_fixture.h"
#include "tests/profiles/store_list_dialog.h"
#include "tests/support/file_call_layer.h"

#include <cerrno>
#include <filesystem>
#include <set>

namespace {

using store_test::indexEntry;
using store_test::ListDialog;
using store_test::profileBytes;
using store_test::StoreTest;

class FailedStatTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        writeTwoProfiles();
    }
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir().path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    const std::set<std::string> before = {"PW000001.QRL", "PW000002.QRL", "PWINDEX.INS",
                                          "TARVELIN.INI"};
};

TEST_F(FailedStatTest, SaveAsLeavesNoTemporaryFile) {
    {
        testing_support::FileCallLayer failing;
        failing.fail(testing_support::FileCall::fstat, 0, EIO, ".TMP");
        EXPECT_EQ(saveProfileAs("gamma"), 0);
    }
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when creating file."});
    EXPECT_EQ(files(), before);
    EXPECT_EQ(dir().read("PWINDEX.INS"),
              indexEntry("alpha", "PW000001.QRL") + indexEntry("beta", "PW000002.QRL"));
}

TEST_F(FailedStatTest, SaveLeavesNoTemporaryFileAndTheOldProfile) {
    const std::string old = dir().read("PW000002.QRL");
    passwordProfile.separateCase = 1;
    {
        testing_support::FileCallLayer failing;
        failing.fail(testing_support::FileCall::fstat, 0, EIO, ".TMP");
        EXPECT_EQ(saveProfile(1), 0);
    }
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when creating file."});
    EXPECT_EQ(files(), before);
    EXPECT_EQ(dir().read("PW000002.QRL"), old);
}

TEST_F(FailedStatTest, DeleteLeavesNoCopyOfTheIndexForTheNextDeleteToAskAbout) {
    boxes.answer(IDOK);
    {
        testing_support::FileCallLayer failing;
        failing.fail(testing_support::FileCall::fstat, 0, EIO, "PWTEMP.INS");
        ListDialog remove(2);
        remove.choose({0});
        remove.ok();
    }
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Delete password-profile: alpha ?",
                                                       "Error when creating file."}));
    EXPECT_FALSE(dir().exists("PWTEMP.INS"));
    // The entry stays marked, and the next Delete compacts without asking about a leftover.
    boxes.clear();
    boxes.answer(IDOK);
    {
        ListDialog remove(2);
        remove.choose({1});
        remove.ok();
    }
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Delete password-profile: beta ?"});
    EXPECT_EQ(dir().read("PWINDEX.INS"), "");
    EXPECT_EQ(files(), (std::set<std::string>{"PWINDEX.INS", "TARVELIN.INI"}));
}

} // namespace
