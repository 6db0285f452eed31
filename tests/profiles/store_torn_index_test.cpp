// An index that ends in a piece of a record (a write cut off): the piece is listed when it holds
// 34 bytes or more, and a Save as puts its entry where the whole records end, so that the piece
// never becomes an entry that names no file. A piece that lacks only the zero behind its file
// name is that entry whole, and is kept.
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
using store_test::StoreTest;

const std::size_t kPieces[] = {1, 20, 31, 38, 43};

class TornIndexTest : public StoreTest {
  protected:
    void prepare(std::size_t piece) {
        for (const auto& entry : std::filesystem::directory_iterator(dir().path())) {
            std::filesystem::remove(entry.path());
        }
        dir().write("PWINDEX.INS", indexEntry("alpha", "PW000001.QRL") +
                                       indexEntry("echo", "PW000003.QRL").substr(0, piece));
        dir().write("PW000001.QRL", profileBytes(passwordProfile));
        dir().write("PW000003.QRL", profileBytes(passwordProfile));
        dir().write("TARVELIN.INI", "[TARVELIN]\r\nUnique=000003\r\n");
        loadFileCounter();
        documentState = DocumentState{};
        boxes.clear();
    }
    std::vector<std::string> lines() const {
        ListDialog open(1);
        std::vector<std::string> shown;
        for (int32_t n = 0; n < open.count(); ++n) {
            shown.push_back(open.line(n));
        }
        return shown;
    }
    // Every whole live record of the index names a profile file that is there.
    void expectEveryEntryNamesAFile(const std::string& where) const {
        const std::string index = dir().read("PWINDEX.INS");
        for (std::size_t at = 0; at + 44 <= index.size(); at += 44) {
            if (index[at] == '\0') {
                continue;
            }
            const std::string name(index.c_str() + at, strnlen(index.c_str() + at, 31));
            const std::string file(index.c_str() + at + 31, strnlen(index.c_str() + at + 31, 13));
            EXPECT_TRUE(isProfileFileName(file)) << where << ": " << name << " names " << file;
            EXPECT_TRUE(dir().exists(file)) << where << ": " << name << " names " << file;
        }
        EXPECT_TRUE(dir().exists("PW000003.QRL")) << where;
    }
};

TEST_F(TornIndexTest, APieceOf34BytesOrMoreIsListedAndAShorterOneIsNot) {
    for (const std::size_t piece : kPieces) {
        prepare(piece);
        const std::vector<std::string> shown = lines();
        const std::vector<std::string> listed = {"alpha", "echo"};
        EXPECT_EQ(shown,
                  std::vector<std::string>(listed.begin(), listed.begin() + (piece >= 34 ? 2 : 1)))
            << piece;
    }
}

TEST_F(TornIndexTest, SaveAsPutsItsEntryWhereTheWholeRecordsEnd) {
    for (const std::size_t piece : kPieces) {
        prepare(piece);
        ASSERT_EQ(saveProfileAs("foxtrot"), 1) << piece;
        EXPECT_TRUE(boxes.boxes().empty()) << piece;
        // A piece of 43 bytes lacks only the zero behind its file name: it is completed.
        const std::string echo = piece == 43 ? indexEntry("echo", "PW000003.QRL") : "";
        EXPECT_EQ(dir().read("PWINDEX.INS"), indexEntry("alpha", "PW000001.QRL") + echo +
                                                 indexEntry("foxtrot", "PW000004.QRL"))
            << piece;
        EXPECT_EQ(documentState.indexRecord, piece == 43 ? 2 : 1) << piece;
        expectEveryEntryNamesAFile(std::to_string(piece));
        std::vector<std::string> listed = {"alpha", "echo", "foxtrot"};
        if (piece != 43) {
            listed.erase(listed.begin() + 1);
        }
        EXPECT_EQ(lines(), listed) << piece;
    }
}

TEST_F(TornIndexTest, AFailureOrACrashAtEveryCallMakesNoEntryThatNamesNoFile) {
    for (const std::size_t piece : kPieces) {
        for (const int at : {EIO, FaultLayer::killCall}) {
            bool finished = false;
            for (unsigned long n = 1; !finished && n < 100; ++n) {
                prepare(piece);
                const int status = testing_support::runInChild([&] {
                    FaultLayer layer(FaultLayer::at(n, at));
                    const int16_t saved = saveProfileAs("foxtrot");
                    return layer.tripped() ? 2 : saved == 1 ? 0 : 1;
                });
                const std::string where = std::to_string(piece) + " bytes, call " +
                                          std::to_string(n) + ", status " + std::to_string(status);
                ASSERT_TRUE(status == 0 || status == 2 || status == FaultLayer::killedStatus)
                    << where;
                finished = status == 0;
                expectEveryEntryNamesAFile(where);
                // The next Save as, with nothing failing, still leaves no such entry.
                ASSERT_EQ(saveProfileAs("golf"), 1) << where;
                expectEveryEntryNamesAFile(where + ", then golf");
                EXPECT_EQ(dir().read("PWINDEX.INS").size() % 44, 0u) << where;
            }
            EXPECT_TRUE(finished) << piece;
        }
    }
}

} // namespace
