// A folder without hard links, without renames that refuse to replace, and whose files take no
// change of permissions (FAT through FUSE, some network file systems): Save as works there, with
// no message, and a crash at any call leaves nothing that a later Save as does not clear.
#include "platform/profile_string.h"
#include "tests/profiles/store_fault_layer.h"
#include "tests/profiles/store_fixture.h"
#include "tests/support/file_event_layer.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

using store_test::Call;
using store_test::FaultLayer;
using store_test::indexEntry;
using store_test::profileBytes;
using store_test::StoreTest;

// The calls such a folder lacks, failing as they fail there; every other call as `then` says.
FaultLayer::Chooser noLinksFolder(int modeError, FaultLayer::Chooser then = {}) {
    return [=](unsigned long n, Call call, const std::string& name) {
        switch (call) {
        case Call::renameNoReplace:
            return EINVAL;
        case Call::link:
            return EPERM;
        case Call::changeMode:
            return modeError;
        default:
            return then ? then(n, call, name) : 0;
        }
    };
}

class NoLinksTest : public StoreTest {
  protected:
    void prepare() {
        for (const auto& entry : std::filesystem::directory_iterator(dir().path())) {
            std::filesystem::remove(entry.path());
        }
        writeIndex({indexEntry("alpha", "PW000001.QRL")});
        dir().write("PW000001.QRL", "alpha's bytes");
        dir().write("TARVELIN.INI", "[TARVELIN]\r\nUnique=000001\r\n");
        loadFileCounter();
        documentState = DocumentState{};
        documentState.isNew = 1;
        documentState.isDirty = 1;
        boxes.clear();
    }
    std::string counter() const {
        std::array<char, 8> value{};
        GetPrivateProfileString("TARVELIN", "Unique", "", value.data(), 8, iniPath.data());
        return value.data();
    }
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir().path())) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
};

TEST_F(NoLinksTest, SaveAsWritesTheEntryAndItsFileWholeWithNoMessage) {
    for (const int modeError : {ENOSYS, EPERM, EOPNOTSUPP}) {
        prepare();
        {
            FaultLayer layer(noLinksFolder(modeError));
            EXPECT_EQ(saveProfileAs("bravo"), 1) << modeError << layer.log();
            EXPECT_EQ(saveProfileAs("charlie"), 1) << modeError << layer.log();
        }
        EXPECT_TRUE(boxes.boxes().empty()) << modeError;
        EXPECT_EQ(dir().read("PWINDEX.INS"), indexEntry("alpha", "PW000001.QRL") +
                                                 indexEntry("bravo", "PW000002.QRL") +
                                                 indexEntry("charlie", "PW000003.QRL"));
        EXPECT_EQ(dir().read("PW000002.QRL"), profileBytes(passwordProfile));
        EXPECT_EQ(dir().read("PW000003.QRL"), profileBytes(passwordProfile));
        EXPECT_EQ(counter(), "000003") << modeError;
        EXPECT_EQ(files(), (std::set<std::string>{"PW000001.QRL", "PW000002.QRL", "PW000003.QRL",
                                                  "PWINDEX.INS", "TARVELIN.INI"}));
    }
}

// A failure, or the end of the process, at every call of a Save as there: alpha stays, and a
// Save as afterwards works and leaves neither a temporary file nor an empty reserved one.
TEST_F(NoLinksTest, AFailureOrACrashAtEveryCallLeavesNothingBehind) {
    for (const int at : {EIO, FaultLayer::killCall}) {
        bool finished = false;
        for (unsigned long n = 1; !finished && n < 400; ++n) {
            prepare();
            const int status = testing_support::runInChild([&] {
                FaultLayer layer(noLinksFolder(
                    ENOSYS, [&](unsigned long call, Call, auto&) { return call == n ? at : 0; }));
                const int16_t saved = saveProfileAs("bravo");
                return layer.calls() >= n ? 2 : saved == 1 ? 0 : 1;
            });
            const std::string where = std::to_string(n) + " status " + std::to_string(status);
            ASSERT_TRUE(status == 0 || status == 2 || status == FaultLayer::killedStatus) << where;
            finished = status == 0;
            EXPECT_EQ(dir().read("PWINDEX.INS").substr(0, 44), indexEntry("alpha", "PW000001.QRL"))
                << where;
            EXPECT_EQ(dir().read("PW000001.QRL"), "alpha's bytes") << where;
            boxes.clear();
            {
                FaultLayer layer(noLinksFolder(ENOSYS));
                EXPECT_EQ(saveProfileAs("charlie"), 1) << where;
            }
            EXPECT_TRUE(boxes.boxes().empty()) << where;
            for (const auto& name : files()) {
                EXPECT_EQ(name.find(".TMP"), std::string::npos) << where << ": " << name;
                if (profileFileNumber(name) > 1) { // alpha's file is not a real profile
                    EXPECT_EQ(dir().read(name).size(), profileFileSize) << where << ": " << name;
                }
            }
        }
        EXPECT_TRUE(finished);
    }
}

} // namespace
