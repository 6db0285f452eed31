// Two copies of the program on one folder (two sessions, a home folder on the network): every
// change of the index takes its lock and appends at its real end, and a copy acting on a list
// line or an entry that the other copy has changed meanwhile refuses rather than touch another
// entry. Copy A is this process, with its state kept from step to step; copy B runs in child
// processes, each one a copy that has just started.
#include "platform/message_box.h"
#include "profiles/profile_commands.h"
#include "tests/profiles/store_fixture.h"
#include "tests/profiles/store_list_dialog.h"
#include "tests/support/file_event_layer.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using store_test::indexEntry;
using store_test::ListDialog;
using store_test::StoreTest;
using testing_support::runInChild;

class TwoCopiesTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_EQ(ensureProfileIndex(), 1);
        loadFileCounter(); // copy A starts on the empty folder
    }

    // Copy B, started afresh, does one thing; its result is the child's exit status.
    static int copyB(const std::function<bool()>& step) {
        return runInChild([&] {
            documentState = DocumentState{};
            loadFileCounter();
            return step() ? 0 : 1;
        });
    }
    static bool deleteLine(int32_t line) {
        testing_support::MessageBoxRecorder answers;
        answers.answer(IDOK);
        ListDialog remove(2);
        remove.choose({line});
        remove.ok();
        return documentState.isNew == 1;
    }

    // The live entries: name -> file name. Every one names a file that is there, no two share
    // one, and no profile file is left that no entry names.
    std::map<std::string, std::string> checkedEntries() const {
        const std::string index = dir().read("PWINDEX.INS");
        EXPECT_EQ(index.size() % 44, 0u);
        std::map<std::string, std::string> live;
        std::set<std::string> files;
        for (std::size_t at = 0; at + 44 <= index.size(); at += 44) {
            if (index[at] == '\0') {
                continue;
            }
            const std::string name(index.c_str() + at);
            const std::string file(index.c_str() + at + 31);
            EXPECT_TRUE(files.insert(file).second) << file << " is named twice";
            EXPECT_TRUE(dir().exists(file)) << name << " lost its file";
            live[name] = file;
        }
        for (const auto& entry : std::filesystem::directory_iterator(dir().path())) {
            const std::string name = entry.path().filename().string();
            if (profileFileNumber(name) >= 0) {
                EXPECT_EQ(files.count(name), 1u) << name << " is named by no entry";
            } else {
                EXPECT_TRUE(name == "PWINDEX.INS" || name == "TARVELIN.INI") << name << " is left";
            }
        }
        return live;
    }
};

TEST_F(TwoCopiesTest, SavingAndDeletingInTurnLosesNoEntryAndTouchesNoOther) {
    // B saves; A, whose counter was read before, saves after it: each has its entry and file.
    ASSERT_EQ(copyB([] { return saveProfileAs("b1") == 1; }), 0);
    ASSERT_EQ(saveProfileAs("a1"), 1);
    EXPECT_EQ(documentState.indexRecord, 1);
    EXPECT_EQ(checkedEntries(),
              (std::map<std::string, std::string>{{"a1", "PW000002.QRL"}, {"b1", "PW000001.QRL"}}));

    // A lists the profiles and chooses b1; meanwhile B deletes b1, and the index is compacted.
    boxes.answer(IDOK);
    {
        ListDialog remove(2);
        ASSERT_EQ(remove.count(), 2);
        remove.choose({0});
        ASSERT_EQ(copyB([] { return deleteLine(0); }), 0);
        remove.ok();
    }
    // A's line 0 now holds a1: it is refused, and a1 stays.
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Delete password-profile: b1 ?",
                                                       "Error when reading file."}));
    EXPECT_EQ(checkedEntries(), (std::map<std::string, std::string>{{"a1", "PW000002.QRL"}}));
    EXPECT_EQ(dir().read("PWINDEX.INS"), indexEntry("a1", "PW000002.QRL"));

    // A's document is entry 1, a1, which the compaction moved to 0: a Save refuses too, and no
    // profile file is written.
    boxes.clear();
    const std::string a1 = dir().read("PW000002.QRL");
    passwordProfile.separateCase = 1;
    EXPECT_EQ(saveProfile(documentState.indexRecord), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when reading file."});
    EXPECT_EQ(dir().read("PW000002.QRL"), a1);

    // Both save again, in turn: every entry is kept, each with its own file.
    ASSERT_EQ(copyB([] { return saveProfileAs("b2") == 1; }), 0);
    ASSERT_EQ(saveProfileAs("a2"), 1);
    store_test::setText(documentState.profileName, "a2"); // as the Save as dialog does
    ASSERT_EQ(copyB([] { return saveProfileAs("b3") == 1; }), 0);
    EXPECT_EQ(checkedEntries(), (std::map<std::string, std::string>{{"a1", "PW000002.QRL"},
                                                                    {"a2", "PW000004.QRL"},
                                                                    {"b2", "PW000003.QRL"},
                                                                    {"b3", "PW000005.QRL"}}));
    // A's Save of a2 finds it where its Save as put it.
    boxes.clear();
    EXPECT_EQ(saveProfile(documentState.indexRecord), 1);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(TwoCopiesTest, AStaleOpenLineOpensNothing) {
    ASSERT_EQ(saveProfileAs("first"), 1);
    ASSERT_EQ(saveProfileAs("second"), 1);
    const std::string captionBefore = store_test::caption();
    ListDialog open(1);
    open.choose({1});
    ASSERT_EQ(copyB([] { return deleteLine(0); }), 0);
    open.ok();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when reading file."});
    EXPECT_EQ(store_test::caption(), captionBefore);
    EXPECT_EQ(dialogAccepted, 0);
}

// Both copies save and delete at the same time, many times over: the lock keeps every entry.
TEST_F(TwoCopiesTest, SavingAndDeletingAtOnceLosesNoEntry) {
    constexpr int rounds = 25;
    const auto copy = [](const char* prefix) {
        // The exit status is the number of entries deleted; 255 when a Save as failed. A
        // Delete whose line the other copy changed meanwhile is refused, and deletes nothing.
        return [prefix] {
            testing_support::MessageBoxRecorder answers;
            int deleted = 0;
            for (int i = 0; i < rounds; ++i) {
                if (saveProfileAs((prefix + std::to_string(i)).c_str()) != 1) {
                    return 255;
                }
                if (i % 5 == 4) {
                    ListDialog remove(2);
                    // An empty line is an entry the other copy has marked and not yet removed.
                    if (remove.line(0).empty()) {
                        continue;
                    }
                    answers.answer(IDOK);
                    remove.choose({0});
                    remove.ok();
                    deleted += documentState.isNew;
                }
            }
            return deleted;
        };
    };
    std::fflush(nullptr);
    std::vector<pid_t> children;
    for (const char* prefix : {"a", "b"}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            documentState = DocumentState{};
            loadFileCounter();
            ::_exit(copy(prefix)());
        }
        children.push_back(pid);
    }
    std::size_t deleted = 0;
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= rounds / 5) << status;
        deleted += static_cast<std::size_t>(WEXITSTATUS(status));
    }
    // Every entry saved is there but those deleted, each with a file of its own.
    const auto live = checkedEntries();
    EXPECT_EQ(live.size(), 2u * rounds - deleted);
    EXPECT_GT(deleted, 0u);
    EXPECT_FALSE(dir().exists("PWTEMP.INS"));
}

} // namespace
