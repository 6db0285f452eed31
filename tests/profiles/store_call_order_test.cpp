// The order in which Save and Save as reach the disk, seen in the calls of the file layer: the
// new profile file is written under a temporary name and flushed before it is renamed into its
// place, and the rename is flushed with its directory before the save counts; Save as appends
// the entry that names the file only after that.
#include "tests/profiles/store_fixture.h"
#include "tests/support/descriptor_name.h"
#include "tests/support/file_call_layer.h"

#include <algorithm>
#include <functional>

namespace {

using store_test::profileBytes;
using store_test::StoreTest;
using testing_support::FileCall;
using testing_support::FileCallLayer;
using testing_support::lastPathElement;
using testing_support::RecordedCall;

class CallOrderTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        writeTwoProfiles();
        passwordProfile.passwordLength = 12;
    }
};

// The position of the first call from `from` on that `match` accepts, or calls.size().
template <typename Match>
std::size_t find(const std::vector<RecordedCall>& calls, std::size_t from, Match match) {
    return static_cast<std::size_t>(
        std::find_if(calls.begin() + static_cast<long>(from), calls.end(), match) - calls.begin());
}

// The position of the last call before `before` that `match` accepts, or calls.size().
template <typename Match>
std::size_t findLast(const std::vector<RecordedCall>& calls, std::size_t before, Match match) {
    for (std::size_t at = before; at-- > 0;) {
        if (match(calls[at])) {
            return at;
        }
    }
    return calls.size();
}

auto is(FileCall kind, const std::string& file) {
    return
        [kind, file](const RecordedCall& call) { return call.kind == kind && call.file == file; };
}

TEST_F(CallOrderTest, TheNewFileIsFlushedBeforeItIsRenamedIntoPlace) {
    struct Case {
        const char* command;
        std::function<int16_t()> run;
        std::string temporary;
        std::string file;
    } cases[] = {
        {"Save", [] { return saveProfile(1); }, "PW000002.TMP", "PW000002.QRL"},
        {"Save as", [] { return saveProfileAs("gamma"); }, "PW000003.TMP", "PW000003.QRL"},
    };
    for (const auto& c : cases) {
        FileCallLayer layer;
        ASSERT_EQ(c.run(), 1) << c.command;
        const std::vector<RecordedCall>& calls = layer.calls();
        const std::string trace = std::string(c.command) + ":\n" + layer.describe();
        const std::size_t rename = find(calls, 0, [&](const RecordedCall& call) {
            return call.kind == FileCall::rename && call.file == c.temporary && call.to == c.file;
        });
        ASSERT_LT(rename, calls.size()) << trace;
        const std::size_t lastWrite = findLast(calls, rename, is(FileCall::write, c.temporary));
        ASSERT_LT(lastWrite, rename) << trace;
        const std::size_t flush = find(calls, lastWrite, is(FileCall::flush, c.temporary));
        EXPECT_LT(flush, rename) << "no flush between the last write and the rename\n" << trace;
        EXPECT_LT(find(calls, rename, is(FileCall::flushDirectory, lastPathElement(dir().path()))),
                  calls.size())
            << "the rename is not flushed with its directory\n"
            << trace;
        EXPECT_EQ(dir().read(c.file), profileBytes(passwordProfile)) << c.command;
        EXPECT_TRUE(boxes.texts().empty()) << c.command;
    }
}

TEST_F(CallOrderTest, SaveAsAppendsTheEntryOnlyOnceItsFileIsInPlace) {
    FileCallLayer layer;
    ASSERT_EQ(saveProfileAs("gamma"), 1);
    const std::vector<RecordedCall>& calls = layer.calls();
    const std::size_t placed = find(calls, find(calls, 0, is(FileCall::rename, "PW000003.TMP")),
                                    is(FileCall::flushDirectory, lastPathElement(dir().path())));
    const std::size_t append = find(calls, 0, is(FileCall::write, "PWINDEX.INS"));
    ASSERT_LT(placed, calls.size()) << layer.describe();
    EXPECT_LT(placed, append) << layer.describe();
    // The entry reaches the disk before the save counts.
    const std::size_t lastAppend =
        findLast(calls, calls.size(), is(FileCall::write, "PWINDEX.INS"));
    EXPECT_LT(find(calls, lastAppend, is(FileCall::flush, "PWINDEX.INS")), calls.size())
        << layer.describe();
}

} // namespace
