// The counter as an INI file edited by hand or by another program leaves it: with a byte-order
// mark before its section, or with its value in double quotes.
#include "platform/profile_string.h"
#include "tests/profiles/store_fixture.h"

namespace {

using store_test::StoreTest;

using CounterIniTest = StoreTest;

TEST_F(CounterIniTest, TheCounterIsReadAndStoredWhateverTheIniHolds) {
    struct Case {
        const char* name;
        std::string ini;
        std::string after; // the INI after the next file name is taken
    } cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF[TARVELIN]\r\nUnique=000041\r\n",
         "\xEF\xBB\xBF[TARVELIN]\r\nUnique=000042\r\n"},
        {"quoted value", "[TARVELIN]\r\nUnique=\"000041\"\r\n", "[TARVELIN]\r\nUnique=000042\r\n"},
        {"both", "\xEF\xBB\xBF[tarvelin]\nUnique = \"000041\"\n[Quorrel]\nClipboardSeconds=5\n",
         "\xEF\xBB\xBF[tarvelin]\nUnique=000042\n[Quorrel]\nClipboardSeconds=5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir().write("TARVELIN.INI", c.ini);
        loadFileCounter();
        EXPECT_EQ(profileFileCounter, 41);
        EXPECT_EQ(nextProfileFileName(), "PW000042.QRL");
        EXPECT_EQ(dir().read("TARVELIN.INI"), c.after);
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(CounterIniTest, SaveAsAfterAMarkedIniNamesTheNextFile) {
    dir().write("TARVELIN.INI", "\xEF\xBB\xBF[TARVELIN]\r\nUnique=\"000041\"\r\n");
    loadFileCounter();
    ASSERT_EQ(ensureProfileIndex(), 1);
    resetToDefaultProfile();
    ASSERT_EQ(saveProfileAs("Marked"), 1);
    EXPECT_EQ(dir().read("PWINDEX.INS"), store_test::indexEntry("Marked", "PW000042.QRL"));
    EXPECT_TRUE(dir().exists("PW000042.QRL"));
    EXPECT_EQ(dir().read("TARVELIN.INI"), "\xEF\xBB\xBF[TARVELIN]\r\nUnique=000042\r\n");
}

} // namespace
