// The INI counter that names new profile files, and the index made at start-up.
#include "platform/message_box.h"
#include "platform/profile_string.h"
#include "profiles/document_state.h"
#include "tests/profiles/store_fixture.h"

namespace {

using store_test::indexEntry;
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

// A number is free only when no file of that name is there in any case and no entry names it
// in any case, marked entries included: two entries never share a profile file.
TEST_F(CounterTest, NumbersTakenByFilesOrEntriesInAnyCaseAreSkipped) {
    const std::string marked = std::string(1, '\0') + indexEntry("gone", "PW000003.QRL").substr(1);
    struct {
        const char* what;
        std::vector<std::string> files;
        std::vector<std::string> entries;
        const char* counter; // nullptr: the INI is lost
        const char* next;
    } cases[] = {
        {"a lost INI beside the missing file of a live entry",
         {},
         {indexEntry("a", "PW000001.QRL")},
         nullptr,
         "PW000002.QRL"},
        {"lower-case profiles beside the index",
         {"pw000001.qrl", "Pw000002.Qrl"},
         {indexEntry("a", "PW000001.QRL"), indexEntry("b", "PW000002.QRL")},
         nullptr,
         "PW000003.QRL"},
        {"a marked entry keeps its number",
         {},
         {indexEntry("a", "PW000001.QRL"), indexEntry("b", "PW000002.QRL"), marked},
         "000001",
         "PW000004.QRL"},
        {"an entry naming its file in lower case",
         {},
         {indexEntry("a", "pw000001.qrl")},
         nullptr,
         "PW000002.QRL"},
        {"numbers below the counter stay unused", {}, {}, "000007", "PW000008.QRL"},
        {"a lower-case index is read", {}, {}, nullptr, "PW000003.QRL"},
    };
    for (const auto& c : cases) {
        for (const char* name :
             {"PWINDEX.INS", "pwindex.ins", "TARVELIN.INI", "pw000001.qrl", "Pw000002.Qrl"}) {
            std::remove(dir().file(name).c_str());
        }
        for (const std::string& file : c.files) {
            dir().write(file, "kept");
        }
        if (std::string(c.what) == "a lower-case index is read") {
            dir().write("pwindex.ins",
                        indexEntry("a", "PW000001.QRL") + indexEntry("b", "PW000002.QRL"));
        } else {
            writeIndex(c.entries);
        }
        if (c.counter != nullptr) {
            writeCounter(c.counter);
        }
        loadFileCounter();
        EXPECT_EQ(nextProfileFileName(), c.next) << c.what;
        for (const std::string& file : c.files) {
            EXPECT_EQ(dir().read(file), "kept") << c.what;
        }
        EXPECT_FALSE(dir().exists("PWINDEX.INS") && dir().exists("pwindex.ins")) << c.what;
        EXPECT_TRUE(boxes.boxes().empty()) << c.what;
    }
}

// Save as after a lost INI: the new entry gets a file of its own, and the old entries keep
// theirs.
TEST_F(CounterTest, SaveAsAfterALostIniNeverSharesAFile) {
    dir().write("pw000001.qrl", "first profile");
    writeIndex({indexEntry("first", "PW000001.QRL"), indexEntry("second", "PW000002.QRL")});
    loadFileCounter();
    ASSERT_EQ(saveProfileAs("third"), 1);
    EXPECT_EQ(dir().read("PWINDEX.INS"), indexEntry("first", "PW000001.QRL") +
                                             indexEntry("second", "PW000002.QRL") +
                                             indexEntry("third", "PW000003.QRL"));
    EXPECT_EQ(dir().read("pw000001.qrl"), "first profile");
    EXPECT_FALSE(dir().exists("PW000001.QRL"));
    EXPECT_FALSE(dir().exists("PW000002.QRL"));
    EXPECT_TRUE(dir().exists("PW000003.QRL"));
    EXPECT_EQ(storedCounter(), "000003");
}

// A counter that cannot be stored is told with the library's message; the profile is saved.
TEST_F(CounterTest, AFailedCounterWriteIsToldAndTheSaveKept) {
    ASSERT_EQ(ensureProfileIndex(), 1);
    dir().makeDirectory("TARVELIN.INI"); // nothing can be written in its place
    setTitleNew(newProfileCaption);
    markDirty();
    EXPECT_EQ(saveProfileAs("Kept"), 1);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Error when writing file."});
    EXPECT_EQ(boxes.boxes().front().flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(dir().read("PWINDEX.INS"), indexEntry("Kept", "PW000001.QRL"));
    EXPECT_EQ(dir().read("PW000001.QRL"), store_test::profileBytes(passwordProfile));
    EXPECT_EQ(store_test::caption(), "Quorrel - Kept");
    // The next Save as still gets a file of its own.
    boxes.clear();
    EXPECT_EQ(saveProfileAs("Next"), 1);
    EXPECT_TRUE(dir().exists("PW000002.QRL"));
}

} // namespace
