// An index of more entries than the lists can address (their line numbers are signed 16-bit):
// no list command acts on a line other than the one chosen, and Save as does not grow the index
// beyond what the lists address.
#include "platform/message_box.h"
#include "tests/profiles/store_fixture.h"
#include "tests/profiles/store_list_dialog.h"

namespace {

using store_test::indexEntry;
using store_test::ListDialog;
using store_test::StoreTest;

std::string fileOf(int32_t n) {
    const std::string digits = std::to_string(n + 1);
    return "PW" + std::string(6 - digits.size(), '0') + digits + ".QRL";
}

std::string entries(int32_t from, int32_t to) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(to - from) * 44);
    for (int32_t n = from; n < to; ++n) {
        bytes += indexEntry("Profile " + std::to_string(n), fileOf(n));
    }
    return bytes;
}

class ManyEntriesTest : public StoreTest {};

TEST_F(ManyEntriesTest, DeleteOnSeventyThousandEntriesRemovesExactlyTheChosenOne) {
    struct {
        int32_t chosen;
    } cases[] = {{0}, {32767}};
    for (const auto& c : cases) {
        const std::string index = entries(0, 70000);
        dir().write("PWINDEX.INS", index);
        for (const int32_t n : {c.chosen, 65536 + c.chosen, 65535, 32768}) {
            dir().write(fileOf(n), "profile");
        }
        boxes.clear();
        boxes.answer(IDOK);
        {
            ListDialog remove(2);
            ASSERT_EQ(remove.count(), listableEntries);
            EXPECT_EQ(remove.line(32767), "Profile 32767");
            remove.choose({c.chosen});
            remove.ok();
        }
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Delete password-profile: Profile " +
                                                          std::to_string(c.chosen) + " ?"})
            << c.chosen;
        const std::string expected = index.substr(0, 44 * static_cast<std::size_t>(c.chosen)) +
                                     index.substr(44 * static_cast<std::size_t>(c.chosen + 1));
        EXPECT_TRUE(dir().read("PWINDEX.INS") == expected) << c.chosen;
        EXPECT_FALSE(dir().exists(fileOf(c.chosen))) << c.chosen;
        for (const int32_t n : {65536 + c.chosen, 65535, 32768}) {
            EXPECT_EQ(dir().read(fileOf(n)), "profile") << c.chosen << " took " << n;
        }
    }
}

TEST_F(ManyEntriesTest, SaveAsDoesNotGrowTheIndexBeyondWhatTheListsAddress) {
    const std::string full = entries(0, listableEntries);
    dir().write("PWINDEX.INS", full);
    dir().write("TARVELIN.INI", "[TARVELIN]\r\nUnique=040000\r\n");
    loadFileCounter();
    EXPECT_EQ(saveProfileAs("one more"), 0);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Too many stored password-profiles."});
    EXPECT_TRUE(dir().read("PWINDEX.INS") == full);
    EXPECT_FALSE(dir().exists("PW040001.QRL"));
    // One entry fewer, and the last line the lists address is given.
    dir().write("PWINDEX.INS", full.substr(0, full.size() - 44));
    boxes.clear();
    EXPECT_EQ(saveProfileAs("last"), 1);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(documentState.indexRecord, listableEntries - 1);
}

} // namespace
