// The document's state and the main window's caption that shows it.
#include "generator/batch/password_batch.h"
#include "tests/profiles/store_fixture.h"

namespace {

using store_test::caption;
using store_test::StoreTest;

using DocumentStateTest = StoreTest;

const std::string kNewDirty = std::string(newProfileCaption) + " - *";

TEST_F(DocumentStateTest, NewProfileStartsAnUnsavedDefaultDocument) {
    store_test::setText(documentState.profileName, "kept");
    documentState.indexRecord = 5;
    passwordProfile.passwordLength = 20;
    for (auto& slot : passwordBatch) {
        slot.fill('\0');
    }
    newProfile();
    EXPECT_EQ(caption(), kNewDirty);
    EXPECT_EQ(caption(), "Quorrel -  (new password-profile) - *");
    EXPECT_EQ(documentState.isNew, 1);
    EXPECT_EQ(documentState.isDirty, 1);
    EXPECT_EQ(documentState.indexRecord, 0);
    EXPECT_STREQ(documentState.profileName.data(), "kept");
    EXPECT_EQ(passwordProfile.passwordLength, 7);
    EXPECT_EQ(std::strlen(passwordBatch[0].data()), 7u);
    EXPECT_EQ(std::strlen(passwordBatch[7].data()), 7u);
}

TEST_F(DocumentStateTest, MarkIsAppendedOnce) {
    SetWindowText(mainWindow, "Quorrel - work");
    markDirty();
    markDirty();
    markDirty();
    EXPECT_EQ(caption(), "Quorrel - work - *");
    EXPECT_EQ(documentState.isDirty, 1);
}

TEST_F(DocumentStateTest, MarkFollowsTheFirst58CharactersOfTheCaption) {
    const std::string longCaption = "Quorrel - " + std::string(60, 'n');
    SetWindowText(mainWindow, longCaption.c_str());
    markDirty();
    EXPECT_EQ(caption(), longCaption.substr(0, 58) + " - *");
}

TEST_F(DocumentStateTest, NamedCaptionIsRebuiltAndClearsTheMark) {
    setTitleNew(newProfileCaption);
    markDirty();
    documentState.isNew = 1;
    documentState.indexRecord = 3;
    setTitleNamed("Bank");
    EXPECT_EQ(caption(), "Quorrel - Bank");
    EXPECT_EQ(documentState.isDirty, 0);
    EXPECT_EQ(documentState.isNew, 1);
    EXPECT_EQ(documentState.indexRecord, 3);
    markDirty();
    EXPECT_EQ(caption(), "Quorrel - Bank - *");
}

TEST_F(DocumentStateTest, TitleNewResetsTheEntry) {
    documentState = DocumentState{{}, 9, 0, 1};
    setTitleNew(newProfileCaption);
    EXPECT_EQ(caption(), newProfileCaption);
    EXPECT_EQ(documentState.isNew, 1);
    EXPECT_EQ(documentState.indexRecord, 0);
    EXPECT_EQ(documentState.isDirty, 0);
}

} // namespace
