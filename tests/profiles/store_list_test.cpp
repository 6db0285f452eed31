// Listing the profile index into a list box, one line per record in file order.
#include "platform/dialog.h"
#include "tests/profiles/store_fixture.h"

#include <sys/stat.h>
#include <vector>

namespace {

using store_test::indexEntry;
using store_test::StoreTest;

// The list box of the tests: a child window that keeps what LB_INSERTSTRING gives it.
std::vector<std::pair<int16_t, std::string>> listed;

LRESULT listProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == LB_INSERTSTRING) {
        listed.emplace_back(static_cast<int16_t>(wParam), textFromParam(lParam));
        return static_cast<LRESULT>(listed.size() - 1);
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class ListTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = listProc;
            wc.lpszClassName = "STORELIST";
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        dialog = CreateWindow("STORETEST", "list", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
        CreateWindow("STORELIST", "", WS_CHILD, 0, 0, 10, 10, dialog, 101, 0, nullptr);
        listed.clear();
    }
    void TearDown() override { DestroyWindow(dialog); }
    std::vector<std::string> lines() const {
        std::vector<std::string> texts;
        for (const auto& [at, text] : listed) {
            EXPECT_EQ(at, -1);
            texts.push_back(text);
        }
        return texts;
    }
    HWND dialog = 0;
};

TEST_F(ListTest, EveryRecordGivesALineInFileOrder) {
    writeIndex({indexEntry("alpha", "PW000001.QRL"),
                std::string(1, '\0') + indexEntry("beta", "PW000002.QRL").substr(1),
                indexEntry("gamma", "PW000003.QRL")});
    fillProfileList(dialog, 101);
    EXPECT_EQ(lines(), (std::vector<std::string>{"alpha", "", "gamma"}));
}

TEST_F(ListTest, TrailingPieceIsListedFrom34Bytes) {
    struct {
        std::size_t piece;
        std::size_t lines;
    } cases[] = {{33, 1}, {34, 2}, {43, 2}, {0, 1}};
    for (const auto& c : cases) {
        writeIndex({indexEntry("one", "PW000001.QRL"),
                    indexEntry("piece", "PW000002.QRL").substr(0, c.piece)});
        listed.clear();
        fillProfileList(dialog, 101);
        EXPECT_EQ(lines().size(), c.lines) << c.piece;
    }
}

TEST_F(ListTest, EmptyAndMissingIndexGiveNoLines) {
    writeIndex({});
    fillProfileList(dialog, 101);
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(boxes.boxes().empty());
    std::remove(dir().file("PWINDEX.INS").c_str());
    fillProfileList(dialog, 101);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when opening file!?"});
}

TEST_F(ListTest, AFifoInTheIndexsPlaceIsRefusedWithoutWaiting) {
    std::remove(dir().file("PWINDEX.INS").c_str());
    ASSERT_EQ(::mkfifo(dir().file("PWINDEX.INS").c_str(), 0600), 0);
    fillProfileList(dialog, 101);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when opening file!?"});
}

// The list names its lines by a signed 16-bit number: the first 32,768 records are listed, in
// order, and the records beyond stay in the index, reached by their numbers.
TEST_F(ListTest, AHundredThousandEntriesListTheLinesTheListAddresses) {
    std::vector<std::string> entries;
    std::vector<std::string> expected;
    for (int i = 0; i < 100000; ++i) {
        const std::string name = i % 7 == 3 ? "" : "Profile " + std::to_string(i);
        entries.push_back(name.empty() ? std::string(44, '\0') : indexEntry(name, "PW000001.QRL"));
        if (i < listableEntries) {
            expected.push_back(name);
        }
    }
    entries.push_back(indexEntry("piece", "PW000002.QRL").substr(0, 40));
    writeIndex(entries);
    fillProfileList(dialog, 101);
    EXPECT_EQ(lines(), expected);
    EXPECT_TRUE(boxes.boxes().empty());
    // The last whole entry is reached by its number, as a chosen line is.
    std::array<char, 31> name{};
    std::array<char, 13> fileName{};
    readIndexEntry(99999, name.data(), fileName.data(), 0);
    EXPECT_STREQ(name.data(), "Profile 99999");
    EXPECT_STREQ(fileName.data(), "PW000001.QRL");
}

} // namespace
