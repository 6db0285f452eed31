// Two live entries that name one profile file (an old index can hold them): Delete of one keeps
// the file for the other, and Save of one gives it a file of its own, so the other's profile
// stays byte for byte, with a failure or the end of the process at any file call too.
#include "platform/message_box.h"
#include "tests/profiles/store_fault_layer.h"
#include "tests/profiles/store_fixture.h"
#include "tests/profiles/store_list_dialog.h"
#include "tests/support/file_event_layer.h"

#include <filesystem>

namespace {

using store_test::FaultLayer;
using store_test::indexEntry;
using store_test::ListDialog;
using store_test::profileBytes;
using store_test::setText;
using store_test::StoreTest;

class SharedFileTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        PasswordProfile profile = passwordProfile;
        profile.passwordLength = 9;
        shared = profileBytes(profile);
        profile.passwordLength = 10;
        own = profileBytes(profile);
    }
    // alpha and bravo name PW000001.QRL (bravo in the case given), charlie PW000002.QRL.
    void prepare(const std::string& bravoFile = "PW000001.QRL") {
        for (const auto& entry : std::filesystem::directory_iterator(dir().path())) {
            std::filesystem::remove(entry.path());
        }
        writeIndex({indexEntry("alpha", "PW000001.QRL"), indexEntry("bravo", bravoFile),
                    indexEntry("charlie", "PW000002.QRL")});
        dir().write("PW000001.QRL", shared);
        dir().write("PW000002.QRL", own);
        dir().write("TARVELIN.INI", "[TARVELIN]\r\nUnique=000002\r\n");
        loadFileCounter();
        documentState = DocumentState{};
        setText(documentState.profileName, "alpha");
        setText(documentState.entryFile, "PW000001.QRL");
        documentState.indexRecord = 0;
        documentState.isDirty = 1;
        resetToDefaultProfile();
        passwordProfile.passwordLength = 12;
        saved = profileBytes(passwordProfile);
        boxes.clear();
    }
    static void deleteLine(int32_t line) {
        ListDialog remove(2);
        remove.choose({line});
        remove.ok();
    }
    // The file name an entry of the index on disk names; empty when it is marked or missing.
    std::string fileOf(const std::string& name) const {
        const std::string index = dir().read("PWINDEX.INS");
        for (std::size_t at = 0; at + 44 <= index.size(); at += 44) {
            if (index[at] != '\0' && std::string(index.c_str() + at) == name) {
                return std::string(index.c_str() + at + 31);
            }
        }
        return {};
    }

    std::string shared, own, saved;
};

TEST_F(SharedFileTest, DeleteKeepsAFileThatAnotherEntryNames) {
    for (const char* bravoFile : {"PW000001.QRL", "pw000001.qrl"}) {
        prepare(bravoFile);
        boxes.answer(IDOK);
        deleteLine(0);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Delete password-profile: alpha ?"});
        EXPECT_EQ(dir().read("PWINDEX.INS"),
                  indexEntry("bravo", bravoFile) + indexEntry("charlie", "PW000002.QRL"));
        EXPECT_EQ(dir().read("PW000001.QRL"), shared) << bravoFile;
    }
    // Once no other entry names it, the file goes with its last entry.
    prepare();
    boxes.answer({IDOK, IDOK});
    {
        ListDialog remove(2);
        remove.choose({0, 1});
        remove.ok();
    }
    EXPECT_EQ(dir().read("PWINDEX.INS"), indexEntry("charlie", "PW000002.QRL"));
    EXPECT_FALSE(dir().exists("PW000001.QRL"));
}

TEST_F(SharedFileTest, SaveGivesTheEntryAFileOfItsOwn) {
    prepare();
    const std::string before = dir().read("PWINDEX.INS");
    EXPECT_EQ(saveProfile(0), 1);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(dir().read("PW000001.QRL"), shared);
    EXPECT_EQ(dir().read("PW000003.QRL"), saved);
    EXPECT_EQ(dir().read("PWINDEX.INS"), indexEntry("alpha", "PW000003.QRL") + before.substr(44));
    EXPECT_EQ(std::string(documentState.entryFile.data()), "PW000003.QRL");
    EXPECT_EQ(store_test::caption(), "Quorrel - alpha");
    // The next Save writes the entry's own file in place.
    passwordProfile.passwordLength = 13;
    EXPECT_EQ(saveProfile(0), 1);
    EXPECT_EQ(dir().read("PW000003.QRL"), profileBytes(passwordProfile));
    EXPECT_FALSE(dir().exists("PW000004.QRL"));
    EXPECT_EQ(dir().read("PW000001.QRL"), shared);
}

// What must hold after any failure or crash of a Save or Delete of alpha: bravo and charlie
// keep their entries and their bytes, and alpha, when still listed, names a file with its old
// bytes or the new ones.
class SharedFileFaultTest : public SharedFileTest {
  protected:
    void expectOthersIntact(const std::string& where) const {
        EXPECT_EQ(fileOf("bravo"), "PW000001.QRL") << where;
        EXPECT_EQ(dir().read("PW000001.QRL"), shared) << where;
        EXPECT_EQ(fileOf("charlie"), "PW000002.QRL") << where;
        EXPECT_EQ(dir().read("PW000002.QRL"), own) << where;
        const std::string alpha = fileOf("alpha");
        if (!alpha.empty()) {
            const std::string bytes = dir().read(alpha);
            EXPECT_TRUE(bytes == shared || bytes == saved) << where << ": alpha in " << alpha;
        }
    }
    int run(bool remove) {
        if (!remove) {
            return saveProfile(0);
        }
        testing_support::MessageBoxRecorder answers;
        answers.answer(IDOK);
        deleteLine(0);
        return documentState.isNew;
    }
};

TEST_F(SharedFileFaultTest, AFailureAtEveryCallKeepsTheOtherProfile) {
    for (const bool remove : {false, true}) {
        bool finished = false;
        for (unsigned long n = 1; !finished && n < 200; ++n) {
            prepare();
            int result;
            std::string where;
            {
                FaultLayer layer(FaultLayer::at(n));
                result = run(remove);
                finished = !layer.tripped();
                where = (remove ? "Delete " : "Save ") + std::to_string(n) + ":" + layer.log();
            }
            expectOthersIntact(where);
            if (!remove && result == 1) {
                EXPECT_EQ(dir().read(fileOf("alpha")), saved) << where;
            }
            if (finished) {
                EXPECT_EQ(result, 1) << where;
            }
        }
        EXPECT_TRUE(finished);
    }
}

TEST_F(SharedFileFaultTest, AProcessEndedAtEveryCallKeepsTheOtherProfile) {
    for (const bool remove : {false, true}) {
        bool finished = false;
        for (unsigned long n = 1; !finished && n < 200; ++n) {
            prepare();
            const int status = testing_support::runInChild([&] {
                FaultLayer layer(FaultLayer::at(n, FaultLayer::killCall));
                return run(remove) == 1 ? 0 : 1;
            });
            const std::string where = (remove ? "Delete " : "Save ") + std::to_string(n) +
                                      " status " + std::to_string(status);
            ASSERT_TRUE(status == 0 || status == FaultLayer::killedStatus) << where;
            finished = status == 0;
            expectOthersIntact(where);
        }
        EXPECT_TRUE(finished);
    }
}

} // namespace
