// Reading, marking and listing entries of the profile index.
#include "tests/profiles/store_fixture.h"

#include <vector>

namespace {

using store_test::indexEntry;
using store_test::StoreTest;

struct Entry {
    std::string name;
    std::string fileName;
};

class IndexTest : public StoreTest {
  protected:
    Entry read(int32_t n, uint16_t mark = 0) {
        std::array<char, 31> name;
        std::array<char, 13> fileName;
        name.fill('x');
        fileName.fill('x');
        readIndexEntry(n, name.data(), fileName.data(), mark);
        return {name.data(), fileName.data()};
    }
    const std::vector<std::string> threeEntries = {indexEntry("alpha", "PW000001.QRL"),
                                                   std::string(1, '\0') +
                                                       indexEntry("beta", "PW000002.QRL").substr(1),
                                                   indexEntry("gamma", "PW000003.QRL")};
};

TEST_F(IndexTest, EntriesAreReadByTheirNumbers) {
    writeIndex(threeEntries);
    struct {
        int32_t n;
        const char* name;
        const char* fileName;
    } cases[] = {{0, "alpha", "PW000001.QRL"},
                 {1, "", "PW000002.QRL"},
                 {2, "gamma", "PW000003.QRL"},
                 {3, "", ""},
                 {100000, "", ""}};
    for (const auto& c : cases) {
        const Entry e = read(c.n);
        EXPECT_EQ(e.name, c.name) << c.n;
        EXPECT_EQ(e.fileName, c.fileName) << c.n;
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(IndexTest, OnlyProfileFileNamesAreTakenFromTheIndex) {
    const char* hostile[] = {"TARVELIN.INI", "..\\PW000001.Q", "pw000001.qrl", "PW00001.QRL",
                             "PWINDEX.INS",  "C:\\etc\\pass",  "PW00000A.QRL"};
    for (const char* name : hostile) {
        writeIndex({indexEntry("evil", name)});
        const Entry e = read(0);
        EXPECT_EQ(e.name, "evil") << name;
        EXPECT_EQ(e.fileName, "") << name;
    }
    // Thirteen characters without a zero inside the field.
    std::string noZero = indexEntry("long", "");
    store_test::overwrite(noZero, 31, "PW000001.QRLX");
    writeIndex({noZero});
    EXPECT_EQ(read(0).fileName, "");
}

TEST_F(IndexTest, NameWithoutItsZeroIsCutTo30Characters) {
    std::string entry = indexEntry("", "PW000001.QRL");
    store_test::overwrite(entry, 0, std::string(31, 'N'));
    writeIndex({entry});
    EXPECT_EQ(read(0).name, std::string(30, 'N'));
}

TEST_F(IndexTest, MarkingChangesOnlyTheEntrysFirstByte) {
    writeIndex(threeEntries);
    const std::string before = dir().read("PWINDEX.INS");
    const Entry e = read(2, 1);
    EXPECT_EQ(e.name, "gamma");
    std::string expected = before;
    expected[88] = '\0';
    EXPECT_EQ(dir().read("PWINDEX.INS"), expected);
    // Past the end nothing is there to mark, and the index does not grow.
    read(7, 1);
    EXPECT_EQ(dir().read("PWINDEX.INS"), expected);
}

TEST_F(IndexTest, MissingIndexGivesEmptyTexts) {
    const Entry e = read(0);
    EXPECT_EQ(e.name, "");
    EXPECT_EQ(e.fileName, "");
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when opening file!?"});
}

TEST_F(IndexTest, NumbersBeyond745AreReached) {
    std::vector<std::string> entries;
    for (int i = 0; i < 800; ++i) {
        char fileName[13];
        std::snprintf(fileName, sizeof fileName, "PW%06d.QRL", i + 1);
        entries.push_back(indexEntry("entry " + std::to_string(i), fileName));
    }
    writeIndex(entries);
    EXPECT_EQ(read(799).name, "entry 799");
    EXPECT_EQ(read(799).fileName, "PW000800.QRL");
}

} // namespace
