// Start-up makes a missing index and never empties one that is there: not after a failed
// existence check, not when another copy made the index between the check and the creation,
// and not with a failure or the end of the process at any file call.
#include "tests/profiles/store_fault_layer.h"
#include "tests/profiles/store_fixture.h"
#include "tests/support/file_event_layer.h"

namespace {

using store_test::Call;
using store_test::FaultLayer;
using store_test::indexEntry;
using store_test::StoreTest;

class StartupTest : public StoreTest {
  protected:
    // An index of five entries, or with `present` false none.
    void prepare(bool present = true) {
        index.clear();
        boxes.clear();
        if (!present) {
            std::remove(dir().file("PWINDEX.INS").c_str());
            return;
        }
        for (const char* name : {"alpha", "bravo", "charlie", "delta", "echo"}) {
            index += indexEntry(name, "PW00000" + std::to_string(index.size() / 44 + 1) + ".QRL");
        }
        dir().write("PWINDEX.INS", index);
    }
    std::string index;
};

// The first existence check of the index, made to fail with `error` or to say "not found".
FaultLayer::Chooser firstIndexCheck(int error) {
    return [error, seen = false](unsigned long, Call call, const std::string& name) mutable {
        if (call != Call::status || name != "PWINDEX.INS" || seen) {
            return 0;
        }
        seen = true;
        return error;
    };
}

TEST_F(StartupTest, AFailedCheckIsToldAndTheIndexIsLeftAsItIs) {
    for (const int error : {EIO, EACCES, ELOOP}) {
        prepare();
        {
            FaultLayer layer(firstIndexCheck(error));
            EXPECT_EQ(ensureProfileIndex(), 0) << error;
        }
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when opening file!?"}) << error;
        EXPECT_EQ(dir().read("PWINDEX.INS"), index) << error;
    }
}

// Another copy made the index (and saved into it) after this copy found none: the index is
// used as it is, and nothing is asked.
TEST_F(StartupTest, AnIndexMadeMeanwhileIsUsedAsItIs) {
    prepare();
    {
        FaultLayer layer(firstIndexCheck(ENOENT));
        EXPECT_EQ(ensureProfileIndex(), 1);
    }
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(dir().read("PWINDEX.INS"), index);
}

TEST_F(StartupTest, AMissingIndexIsMadeEmptyWithoutAQuestion) {
    EXPECT_EQ(ensureProfileIndex(), 1);
    EXPECT_TRUE(dir().exists("PWINDEX.INS"));
    EXPECT_EQ(dir().read("PWINDEX.INS"), "");
    EXPECT_TRUE(boxes.boxes().empty());
}

// A failure at every call, for an index that is there and for one that is not: the index is
// never emptied, the question is never asked, and a failure is told.
TEST_F(StartupTest, AFailureAtEveryCallNeverEmptiesTheIndex) {
    for (const bool present : {true, false}) {
        bool finished = false;
        for (unsigned long n = 1; !finished && n < 50; ++n) {
            prepare(present);
            int16_t result;
            std::string where;
            {
                FaultLayer layer(FaultLayer::at(n));
                result = ensureProfileIndex();
                finished = !layer.tripped();
                where = std::to_string(n) + (present ? " present:" : " missing:") + layer.log();
            }
            for (const auto& text : boxes.texts()) {
                EXPECT_NE(text, "The file exist. Delete and create?") << where;
            }
            if (present) {
                EXPECT_EQ(dir().read("PWINDEX.INS"), index) << where;
            } else {
                EXPECT_EQ(dir().exists("PWINDEX.INS"), result == 1) << where;
                EXPECT_EQ(dir().read("PWINDEX.INS"), "") << where;
            }
            EXPECT_EQ(result == 1, boxes.boxes().empty()) << where;
        }
        EXPECT_TRUE(finished);
    }
}

// The process ended at every call: the index is the old one, or for a fresh folder empty or
// not there.
TEST_F(StartupTest, AProcessEndedAtEveryCallNeverEmptiesTheIndex) {
    for (const bool present : {true, false}) {
        bool finished = false;
        for (unsigned long n = 1; !finished && n < 50; ++n) {
            prepare(present);
            const int status = testing_support::runInChild([&] {
                FaultLayer layer(FaultLayer::at(n, FaultLayer::killCall));
                return ensureProfileIndex() == 1 ? 0 : 1;
            });
            const std::string where = std::to_string(n) + " status " + std::to_string(status);
            ASSERT_TRUE(status == 0 || status == FaultLayer::killedStatus) << where;
            finished = status == 0;
            EXPECT_EQ(dir().read("PWINDEX.INS"), index) << where;
        }
        EXPECT_TRUE(finished);
    }
}

} // namespace
