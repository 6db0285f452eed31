// The INI counter that names new profile files, and the index made at start-up.
#include "platform/profile_string.h"
#include "tests/profiles/store_fixture.h"

namespace {

using store_test::setText;
using store_test::StoreTest;

class CounterTest : public StoreTest {
  protected:
    void writeCounter(const std::string& value) const {
        dir().write("TARVELIN.INI", "[TARVELIN]\nUnique=" + value + "\n");
    }
    std::string storedCounter() const {
        std::array<char, 16> value{};
        GetPrivateProfileString("TARVELIN", "Unique", "missing", value.data(), 16, iniPath.data());
        return value.data();
    }
};

TEST_F(CounterTest, FreshDirectoryGetsAnEmptyIndexAndTheFirstName) {
    loadFileCounter();
    EXPECT_EQ(profileFileCounter, 0);
    EXPECT_FALSE(dir().exists("PWINDEX.INS")); // reading the counter touches no other file
    EXPECT_EQ(ensureProfileIndex(), 1);
    ASSERT_TRUE(dir().exists("PWINDEX.INS"));
    EXPECT_EQ(dir().read("PWINDEX.INS"), "");
    EXPECT_EQ(nextProfileFileName(), "PW000001.QRL");
    EXPECT_EQ(profileFileCounter, 1);
    EXPECT_EQ(storedCounter(), "000001");
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(CounterTest, StartUpInAMissingDirectoryTellsItOnce) {
    setText(programDirectory, dos.dosPath() + "\\gone");
    loadFileCounter();
    EXPECT_EQ(ensureProfileIndex(), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when moving to a new directory."});
}

TEST_F(CounterTest, ExistingIndexIsLeftAsItIs) {
    const std::string index = store_test::indexEntry("one", "PW000001.QRL");
    dir().write("PWINDEX.INS", index);
    EXPECT_EQ(ensureProfileIndex(), 1);
    EXPECT_EQ(dir().read("PWINDEX.INS"), index);
}

TEST_F(CounterTest, CounterValuesAsRead) {
    struct {
        const char* value;
        int32_t counter;
        const char* next;
    } cases[] = {
        {"000041", 41, "PW000042.QRL"}, {"1234567", 123456, "PW123457.QRL"},
        {"-5", 0, "PW000001.QRL"},      {"abc", 0, "PW000001.QRL"},
        {"", 0, "PW000001.QRL"},        {"999998", 999998, "PW999999.QRL"},
        {"12ab", 12, "PW000013.QRL"},
    };
    for (const auto& c : cases) {
        writeCounter(c.value);
        loadFileCounter();
        EXPECT_EQ(profileFileCounter, c.counter) << c.value;
        EXPECT_EQ(nextProfileFileName(), c.next) << c.value;
        EXPECT_EQ(storedCounter(), std::string(c.next).substr(2, 6)) << c.value;
    }
}

TEST_F(CounterTest, NamesOfExistingFilesAreSkipped) {
    writeCounter("000041");
    dir().write("PW000042.QRL", "forty-two");
    dir().write("PW000043.QRL", "forty-three");
    loadFileCounter();
    EXPECT_EQ(nextProfileFileName(), "PW000044.QRL");
    EXPECT_EQ(profileFileCounter, 44);
    EXPECT_EQ(storedCounter(), "000044");
    EXPECT_EQ(dir().read("PW000042.QRL"), "forty-two");
    EXPECT_EQ(dir().read("PW000043.QRL"), "forty-three");
}

TEST_F(CounterTest, NoNameWhenEveryNumberIsTaken) {
    writeCounter("999998");
    dir().write("PW999999.QRL", "last");
    loadFileCounter();
    EXPECT_EQ(nextProfileFileName(), "");
    EXPECT_EQ(profileFileCounter, 999999);
    EXPECT_EQ(storedCounter(), "999999");
    EXPECT_EQ(dir().read("PW999999.QRL"), "last");
}

} // namespace
