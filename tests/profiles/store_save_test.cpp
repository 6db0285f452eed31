// Save as, Save and reading a profile file, against a real program directory.
#include "platform/profile_string.h"
#include "tests/profiles/store_fixture.h"

namespace {

using store_test::caption;
using store_test::indexEntry;
using store_test::profileBytes;
using store_test::StoreTest;

class SaveTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        loadFileCounter();
        ensureProfileIndex();
        // The document as it is after start-up.
        setTitleNew(newProfileCaption);
        markDirty();
    }
    void expectUnsavedNew() const {
        EXPECT_EQ(documentState.isNew, 1);
        EXPECT_EQ(documentState.isDirty, 1);
        EXPECT_EQ(caption(), std::string(newProfileCaption) + " - *");
    }
    std::string storedCounter() const {
        std::array<char, 16> value{};
        GetPrivateProfileString("TARVELIN", "Unique", "", value.data(), 16, iniPath.data());
        return value.data();
    }
};

TEST_F(SaveTest, FirstSaveAsInAFreshDirectory) {
    ASSERT_EQ(saveProfileAs("Mine"), 1);
    EXPECT_EQ(dir().read("PW000001.QRL"), profileBytes(passwordProfile));
    EXPECT_EQ(dir().read("PW000001.QRL").substr(0, 11), std::string("0700110031\0", 11));
    EXPECT_EQ(dir().read("PWINDEX.INS"), indexEntry("Mine", "PW000001.QRL"));
    EXPECT_EQ(storedCounter(), "000001");
    EXPECT_EQ(dir().read("TARVELIN.INI"), "[TARVELIN]\r\nUnique=000001\r\n");
    EXPECT_EQ(documentState.isNew, 0);
    EXPECT_EQ(documentState.isDirty, 0);
    EXPECT_EQ(documentState.indexRecord, 0);
    EXPECT_EQ(caption(), "Quorrel - Mine");
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(SaveTest, SameNameTwiceGivesTwoEntriesWithTheirOwnFiles) {
    ASSERT_EQ(saveProfileAs("Twice"), 1);
    passwordProfile.passwordLength = 9;
    ASSERT_EQ(saveProfileAs("Twice"), 1);
    EXPECT_EQ(documentState.indexRecord, 1);
    EXPECT_EQ(dir().read("PWINDEX.INS"),
              indexEntry("Twice", "PW000001.QRL") + indexEntry("Twice", "PW000002.QRL"));
    EXPECT_EQ(dir().read("PW000002.QRL").substr(0, 2), "09");
    EXPECT_EQ(dir().read("PW000001.QRL").substr(0, 2), "07");
}

TEST_F(SaveTest, NameIsCutTo30Characters) {
    const std::string name(40, 'L');
    ASSERT_EQ(saveProfileAs(name.c_str()), 1);
    EXPECT_EQ(dir().read("PWINDEX.INS"), indexEntry(name.substr(0, 30), "PW000001.QRL"));
}

TEST_F(SaveTest, SaveAsNeverReplacesAnotherProfilesFile) {
    dir().write("PW000001.QRL", "someone else's");
    ASSERT_EQ(saveProfileAs("Next"), 1);
    EXPECT_EQ(dir().read("PW000001.QRL"), "someone else's");
    EXPECT_EQ(dir().read("PWINDEX.INS"), indexEntry("Next", "PW000002.QRL"));
    EXPECT_TRUE(boxes.boxes().empty()); // no question about replacing a file
}

TEST_F(SaveTest, SaveAsWhenEveryNumberIsTakenStaysNew) {
    dir().write("TARVELIN.INI", "[TARVELIN]\nUnique=999998\n");
    dir().write("PW999999.QRL", "last");
    loadFileCounter();
    EXPECT_EQ(saveProfileAs("Full"), 0);
    expectUnsavedNew();
    EXPECT_EQ(dir().read("PW999999.QRL"), "last");
    EXPECT_EQ(dir().read("PWINDEX.INS"), "");
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Too many stored password-profiles."});
}

TEST_F(SaveTest, EntryNumbersGoBeyond745) {
    std::string index;
    for (int i = 0; i < 800; ++i) {
        index += indexEntry("e", "PW999999.QRL");
    }
    dir().write("PWINDEX.INS", index);
    ASSERT_EQ(saveProfileAs("Late"), 1);
    EXPECT_EQ(documentState.indexRecord, 800);
    EXPECT_EQ(dir().read("PWINDEX.INS").substr(800 * 44), indexEntry("Late", "PW000001.QRL"));
}

// A piece of a record that a cut-off write left is written over: it never becomes an entry.
TEST_F(SaveTest, EntryAfterAPieceGoesOverIt) {
    const std::string piece = indexEntry("cut", "PW000009.QRL").substr(0, 20);
    dir().write("PWINDEX.INS", indexEntry("one", "PW000005.QRL") + piece);
    ASSERT_EQ(saveProfileAs("After"), 1);
    EXPECT_EQ(documentState.indexRecord, 1);
    EXPECT_EQ(dir().read("PWINDEX.INS"),
              indexEntry("one", "PW000005.QRL") + indexEntry("After", "PW000001.QRL"));
}

TEST_F(SaveTest, SaveAsWithoutAnIndexAppendsNothingAndStaysNew) {
    std::remove(dir().file("PWINDEX.INS").c_str());
    EXPECT_EQ(saveProfileAs("Lost"), 0);
    expectUnsavedNew();
    EXPECT_FALSE(dir().exists("PW000001.QRL"));
    EXPECT_FALSE(dir().exists("PWINDEX.INS"));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when opening file!?"});
    // The index is opened and locked before a number is taken: no number is used up.
    EXPECT_FALSE(dir().exists("TARVELIN.INI"));
}

TEST_F(SaveTest, SaveAsInAMissingDirectoryStaysNew) {
    store_test::setText(programDirectory, dos.dosPath() + "\\gone");
    EXPECT_EQ(saveProfileAs("Nowhere"), 0);
    expectUnsavedNew();
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

class SaveEntryTest : public SaveTest {
  protected:
    void SetUp() override {
        SaveTest::SetUp();
        writeIndex({indexEntry("alpha", "PW000001.QRL"), indexEntry("beta", "PW000002.QRL"),
                    indexEntry("gamma", "PW000003.QRL")});
        for (const char* name : {"PW000001.QRL", "PW000002.QRL", "PW000003.QRL"}) {
            dir().write(name, std::string("old ") + name);
        }
        index = dir().read("PWINDEX.INS");
        documentState.isNew = 0;
        documentState.indexRecord = 2;
        SetWindowText(mainWindow, "Quorrel - typed - *");
        documentState.isDirty = 1;
        passwordProfile.passwordLength = 11;
    }
    std::string index;
};

TEST_F(SaveEntryTest, SaveRewritesTheEntrysFileOnly) {
    ASSERT_EQ(saveProfile(2), 1);
    EXPECT_EQ(dir().read("PW000003.QRL"), profileBytes(passwordProfile));
    EXPECT_EQ(dir().read("PW000001.QRL"), "old PW000001.QRL");
    EXPECT_EQ(dir().read("PW000002.QRL"), "old PW000002.QRL");
    EXPECT_EQ(dir().read("PWINDEX.INS"), index);
    EXPECT_EQ(caption(), "Quorrel - gamma");
    EXPECT_EQ(documentState.isDirty, 0);
    EXPECT_EQ(documentState.indexRecord, 2);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(SaveEntryTest, SaveOfAHostileEntryTouchesNoFile) {
    dir().write("TARVELIN.INI", "[TARVELIN]\nUnique=000003\n");
    writeIndex({indexEntry("evil", "TARVELIN.INI")});
    EXPECT_EQ(saveProfile(0), 0);
    EXPECT_EQ(dir().read("TARVELIN.INI"), "[TARVELIN]\nUnique=000003\n");
    for (const char* name : {"PW000001.QRL", "PW000002.QRL", "PW000003.QRL"}) {
        EXPECT_EQ(dir().read(name), std::string("old ") + name);
    }
    EXPECT_EQ(documentState.isDirty, 1);
    EXPECT_EQ(caption(), "Quorrel - typed - *");
}

TEST_F(SaveEntryTest, SaveOfAMissingFileCreatesIt) {
    std::remove(dir().file("PW000002.QRL").c_str());
    ASSERT_EQ(saveProfile(1), 1);
    EXPECT_EQ(dir().read("PW000002.QRL"), profileBytes(passwordProfile));
    // The new file takes the old one's place by a rename, so nothing is deleted first.
    EXPECT_TRUE(boxes.boxes().empty());
}

class ReadTest : public SaveTest {
  protected:
    // A profile unlike the default in memory, to see whether a read changed it.
    void SetUp() override {
        SaveTest::SetUp();
        passwordProfile.passwordLength = 13;
        passwordProfile.createMethod = 2;
        before = profileBytes(passwordProfile);
    }
    std::string before;
};

TEST_F(ReadTest, SavedFileReadsBack) {
    resetToDefaultProfile();
    dir().write("PW000007.QRL", profileBytes(passwordProfile));
    passwordProfile.passwordLength = 13;
    ASSERT_EQ(readProfileFile("PW000007.QRL"), 1);
    EXPECT_EQ(passwordProfile.passwordLength, 7);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ReadTest, DamagedFileIsRefusedWithOneMessage) {
    resetToDefaultProfile();
    const std::string good = profileBytes(passwordProfile);
    std::string noMethod = good;
    noMethod[8] = '9';
    const std::string damaged[] = {good.substr(0, 1791), "", noMethod};
    for (const auto& bytes : damaged) {
        boxes.clear();
        passwordProfile.passwordLength = 13;
        passwordProfile.createMethod = 2;
        dir().write("PW000007.QRL", bytes);
        EXPECT_EQ(readProfileFile("PW000007.QRL"), 0);
        EXPECT_EQ(profileBytes(passwordProfile), before);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        const auto& box = boxes.boxes()[0];
        EXPECT_EQ(box.text, damagedProfileMessage);
        EXPECT_EQ(box.caption, "TARVELIN v.3.1");
        EXPECT_EQ(box.flags, MB_OK | MB_ICONEXCLAMATION);
    }
}

TEST_F(ReadTest, MissingOrEmptyFileNameLeavesTheProfile) {
    EXPECT_EQ(readProfileFile("PW000008.QRL"), 0);
    EXPECT_EQ(profileBytes(passwordProfile), before);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when opening file!?"});
    // An entry whose file name was not of the profile-file form reads as an empty name.
    boxes.clear();
    EXPECT_EQ(readProfileFile(""), 0);
    EXPECT_EQ(profileBytes(passwordProfile), before);
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

} // namespace
