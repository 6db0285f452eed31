// What killed saves and compactions leave behind: a copy of the index that is no file blocks no
// compaction, a stale copy that is a file still brings the question, the store's temporary
// files and empty reserved profile files go, and a profile file that no entry names is kept.
#include "platform/message_box.h"
#include "tests/profiles/store_fault_layer.h"
#include "tests/profiles/store_fixture.h"
#include "tests/profiles/store_list_dialog.h"
#include "tests/support/file_event_layer.h"

#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace {

using store_test::FaultLayer;
using store_test::indexEntry;
using store_test::ListDialog;
using store_test::profileBytes;
using store_test::setText;
using store_test::StoreTest;

namespace fs = std::filesystem;

class LeftoversTest : public StoreTest {
  protected:
    // alpha and bravo, and a copy of the index left by a killed compaction, of the kind given.
    void prepare(const std::string& leftover) {
        for (const auto& entry : fs::directory_iterator(dir().path())) {
            fs::remove(entry.path());
        }
        writeIndex({indexEntry("alpha", "PW000001.QRL"), indexEntry("bravo", "PW000002.QRL")});
        dir().write("PW000001.QRL", profileBytes(passwordProfile));
        dir().write("PW000002.QRL", profileBytes(passwordProfile));
        dir().write("TARVELIN.INI", "[TARVELIN]\r\nUnique=000002\r\n");
        target.write("outside", "someone else's");
        const std::string copy = dir().file("PWTEMP.INS");
        if (leftover == "link") {
            fs::create_symlink(target.file("outside"), copy);
        } else if (leftover == "FIFO") {
            ASSERT_EQ(::mkfifo(copy.c_str(), 0600), 0);
        } else if (leftover == "file") {
            dir().write("PWTEMP.INS", "left over");
        }
        loadFileCounter();
        documentState = DocumentState{};
        boxes.clear();
    }
    static void deleteAlpha() {
        ListDialog remove(2);
        remove.choose({0});
        remove.ok();
    }
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir().path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    testing_support::TempDirectory target;
};

TEST_F(LeftoversTest, ACopyThatIsNoFileIsRemovedAndTheIndexCompacted) {
    for (const char* leftover : {"link", "FIFO"}) {
        prepare(leftover);
        boxes.answer(IDOK);
        deleteAlpha();
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Delete password-profile: alpha ?"})
            << leftover;
        EXPECT_EQ(dir().read("PWINDEX.INS"), indexEntry("bravo", "PW000002.QRL")) << leftover;
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir().file("PWTEMP.INS")))) << leftover;
        EXPECT_EQ(target.read("outside"), "someone else's") << leftover;
    }
}

TEST_F(LeftoversTest, AStaleCopyThatIsAFileBringsTheQuestion) {
    prepare("file");
    boxes.answer({IDOK, IDOK});
    deleteAlpha();
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Delete password-profile: alpha ?",
                                                       "The file exist. Delete and create?"}));
    EXPECT_EQ(dir().read("PWINDEX.INS"), indexEntry("bravo", "PW000002.QRL"));
}

// A failure or the end of the process at every call of a Delete with a link or a FIFO left over:
// bravo is never lost, the link's target is never touched, and nothing asks about the copy.
TEST_F(LeftoversTest, AFailureOrACrashAtEveryCallLosesNoEntry) {
    for (const char* leftover : {"link", "FIFO"}) {
        for (const int at : {EIO, FaultLayer::killCall}) {
            bool finished = false;
            for (unsigned long n = 1; !finished && n < 100; ++n) {
                prepare(leftover);
                const int status = testing_support::runInChild([&] {
                    testing_support::MessageBoxRecorder answers;
                    answers.answer(IDOK);
                    FaultLayer layer(FaultLayer::at(n, at));
                    deleteAlpha();
                    // Only where the check of the copy failed is nothing known of it, and the
                    // question that comes before a file is replaced may be asked.
                    const bool checkFailed =
                        layer.lines().size() >= n && layer.lines()[n - 1] == "status PWTEMP.INS";
                    for (const auto& text : answers.texts()) {
                        if (text == "The file exist. Delete and create?" && !checkFailed) {
                            return 3;
                        }
                    }
                    return layer.tripped() ? 2 : 0;
                });
                const std::string where = std::string(leftover) + ", call " + std::to_string(n) +
                                          ", status " + std::to_string(status);
                ASSERT_TRUE(status == 0 || status == 2 || status == FaultLayer::killedStatus)
                    << where;
                finished = status == 0;
                const std::string index = dir().read("PWINDEX.INS");
                EXPECT_TRUE(index == indexEntry("bravo", "PW000002.QRL") ||
                            index.substr(44) == indexEntry("bravo", "PW000002.QRL"))
                    << where;
                EXPECT_EQ(dir().read("PW000002.QRL"), profileBytes(passwordProfile)) << where;
                EXPECT_EQ(target.read("outside"), "someone else's") << where;
            }
            EXPECT_TRUE(finished) << leftover;
        }
    }
}

// The temporary files of saves and the empty files reserved for new names are the store's own
// and go under the index's lock; a profile file that no entry names may be someone's only copy
// and stays, as does an empty file that an entry names.
TEST_F(LeftoversTest, TheStoresOwnLeftoversGoAndProfilesStay) {
    for (const char* command : {"Save as", "Save", "Delete"}) {
        prepare("none");
        writeIndex({indexEntry("alpha", "PW000001.QRL"), indexEntry("bravo", "PW000002.QRL"),
                    indexEntry("charlie", "PW000006.QRL")});
        dir().write("PW000001.TMP", "half a save");
        dir().write("pw000009.tmp", "");
        dir().write("PW000006.QRL", "");
        dir().write("PW000007.QRL", "");
        dir().write("PW000008.QRL", profileBytes(passwordProfile));
        dir().write("NOTES.TMP", "the user's");
        fs::create_symlink(target.file("outside"), dir().file("PW000005.QRL"));
        const std::string what = command;
        if (what == "Save as") {
            EXPECT_EQ(saveProfileAs("delta"), 1);
        } else if (what == "Save") {
            setText(documentState.profileName, "bravo");
            setText(documentState.entryFile, "PW000002.QRL");
            documentState.indexRecord = 1;
            EXPECT_EQ(saveProfile(1), 1);
        } else {
            boxes.answer(IDOK);
            deleteAlpha();
        }
        std::set<std::string> expected = {"PW000002.QRL", "PW000005.QRL", "PW000006.QRL",
                                          "PW000008.QRL", "NOTES.TMP",    "PWINDEX.INS",
                                          "TARVELIN.INI"};
        if (what != "Delete") {
            expected.insert("PW000001.QRL");
        }
        if (what == "Save as") {
            expected.insert("PW000003.QRL");
        }
        EXPECT_EQ(files(), expected) << command;
        EXPECT_EQ(dir().read("PW000008.QRL"), profileBytes(passwordProfile)) << command;
        EXPECT_EQ(target.read("outside"), "someone else's") << command;
    }
}

} // namespace
