// A program directory copied from a FAT disk holds the index, the INI file and the profiles in
// lower case. The store finds each of them whatever its case, and never makes a second file
// whose name differs from one that is there only in case.
#include "platform/message_box.h"
#include "platform/profile_string.h"
#include "tests/profiles/store_fixture.h"
#include "tests/profiles/store_list_dialog.h"

#include <algorithm>
#include <filesystem>

namespace {

using store_test::caption;
using store_test::indexEntry;
using store_test::ListDialog;
using store_test::profileBytes;
using store_test::StoreTest;

class FatFolderTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        PasswordProfile profile = passwordProfile;
        setProfileText(profile.otherChars, "!");
        alpha = profileBytes(profile);
        setProfileText(profile.otherChars, "#");
        beta = profileBytes(profile);
        dir().write("pwindex.ins",
                    indexEntry("alpha", "PW000001.QRL") + indexEntry("beta", "PW000002.QRL"));
        dir().write("tarvelin.ini", "[TARVELIN]\r\nUnique=000002\r\n");
        dir().write("pw000001.qrl", alpha);
        dir().write("pw000002.qrl", beta);
    }

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir().path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string alpha, beta;
};

TEST_F(FatFolderTest, IsListedOpenedSavedAndExtendedWithoutASecondFile) {
    loadFileCounter();
    EXPECT_EQ(profileFileCounter, 2);
    EXPECT_EQ(ensureProfileIndex(), 1);
    {
        ListDialog open(1);
        ASSERT_EQ(open.count(), 2);
        EXPECT_EQ(open.line(0), "alpha");
        EXPECT_EQ(open.line(1), "beta");
        open.choose({1});
        open.ok();
    }
    EXPECT_EQ(profileBytes(passwordProfile), beta);
    EXPECT_EQ(caption(), "Quorrel - beta");
    EXPECT_EQ(documentState.indexRecord, 1);

    setProfileText(passwordProfile.otherChars, "$");
    const std::string saved = profileBytes(passwordProfile);
    EXPECT_EQ(saveProfile(1), 1);
    EXPECT_EQ(dir().read("pw000002.qrl"), saved);

    EXPECT_EQ(saveProfileAs("gamma"), 1);
    EXPECT_EQ(dir().read("pwindex.ins"), indexEntry("alpha", "PW000001.QRL") +
                                             indexEntry("beta", "PW000002.QRL") +
                                             indexEntry("gamma", "PW000003.QRL"));
    EXPECT_EQ(dir().read("PW000003.QRL"), saved);
    std::array<char, 8> counter{};
    GetPrivateProfileString("TARVELIN", "Unique", "", counter.data(), 8, iniPath.data());
    EXPECT_EQ(std::string(counter.data()), "000003");

    boxes.answer(IDOK);
    {
        ListDialog remove(2);
        remove.choose({0});
        remove.ok();
    }
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Delete password-profile: alpha ?"});
    EXPECT_EQ(dir().read("pwindex.ins"),
              indexEntry("beta", "PW000002.QRL") + indexEntry("gamma", "PW000003.QRL"));
    EXPECT_EQ(files(), (std::vector<std::string>{"PW000003.QRL", "pw000002.qrl", "pwindex.ins",
                                                 "tarvelin.ini"}));
}

TEST_F(FatFolderTest, ALeftoverCopyInLowerCaseIsAskedAboutAndReplaced) {
    dir().write("pwtemp.ins", "left over");
    boxes.answer({IDOK, IDOK});
    {
        ListDialog remove(2);
        remove.choose({0});
        remove.ok();
    }
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Delete password-profile: alpha ?",
                                                       "The file exist. Delete and create?"}));
    EXPECT_EQ(dir().read("pwindex.ins"), indexEntry("beta", "PW000002.QRL"));
    EXPECT_EQ(files(), (std::vector<std::string>{"pw000002.qrl", "pwindex.ins", "tarvelin.ini"}));
}

// Two names that differ only in case, neither of them exact: the store cannot tell which is
// meant, so it refuses with the message of the step and makes no third file.
TEST_F(FatFolderTest, NamesThatDifferOnlyInCaseAreRefused) {
    dir().write("Pwindex.ins", "");
    ListDialog open(1);
    EXPECT_EQ(open.count(), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when opening file!?"});
    boxes.clear();
    EXPECT_EQ(saveProfileAs("gamma"), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when opening file!?"});
    EXPECT_EQ(ensureProfileIndex(), 0);
    EXPECT_EQ(files(), (std::vector<std::string>{"Pwindex.ins", "pw000001.qrl", "pw000002.qrl",
                                                 "pwindex.ins", "tarvelin.ini"}));
    // With the exact name there too, that one is the index.
    dir().write("PWINDEX.INS", indexEntry("exact", "PW000001.QRL"));
    boxes.clear();
    ListDialog again(1);
    EXPECT_EQ(again.count(), 1);
    EXPECT_EQ(again.line(0), "exact");
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(FatFolderTest, TwoIniFilesThatDifferOnlyInCaseAreNeitherReadNorWritten) {
    dir().write("Tarvelin.ini", "[TARVELIN]\r\nUnique=000040\r\n");
    loadFileCounter();
    EXPECT_EQ(profileFileCounter, 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when opening file!?"});
    boxes.clear();
    // Save as still works, and says the counter could not be stored.
    EXPECT_EQ(saveProfileAs("gamma"), 1);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when writing file."});
    EXPECT_TRUE(dir().exists("PW000003.QRL"));
    EXPECT_FALSE(dir().exists("TARVELIN.INI"));
    EXPECT_EQ(dir().read("tarvelin.ini"), "[TARVELIN]\r\nUnique=000002\r\n");
}

} // namespace
