// Save as and Save against a disk that fails after N bytes, for every N: the other profiles'
// files and every live index entry stay as they were, and a save that did not get through is
// not shown as one.
#include "tests/profiles/store_fixture.h"
#include "tests/support/failing_write_layer.h"
#include "tests/support/temp_directory.h"

namespace {

using store_test::caption;
using store_test::indexEntry;
using store_test::profileBytes;
using store_test::StoreTest;
using testing_support::FailingWriteLayer;

// Some 7,000 runs, each making and removing a handful of files: a memory-backed folder, where
// the machine has one, spares the disk's journal.
[[maybe_unused]] const bool inMemory = testing_support::preferMemoryBackedTemp();

const FailingWriteLayer::Mode kModes[] = {FailingWriteLayer::Mode::Fail,
                                          FailingWriteLayer::Mode::Short};

class FailingIoTest : public StoreTest {
  protected:
    // Two saved profiles, their index, a counter, and a new unsaved document.
    void prepare() {
        writeIndex({indexEntry("alpha", "PW000001.QRL"), indexEntry("beta", "PW000002.QRL")});
        dir().write("PW000001.QRL", "alpha's bytes");
        dir().write("PW000002.QRL", "beta's bytes");
        dir().write("TARVELIN.INI", "[TARVELIN]\nUnique=000002\n");
        std::remove(dir().file("PW000003.QRL").c_str());
        loadFileCounter();
        documentState = DocumentState{};
        SetWindowText(mainWindow, "Quorrel - before - *");
        documentState.isNew = 1;
        documentState.isDirty = 1;
        boxes.clear();
    }
    void expectOthersIntact(unsigned long n) const {
        EXPECT_EQ(dir().read("PW000001.QRL"), "alpha's bytes") << n;
        EXPECT_EQ(dir().read("PW000002.QRL"), "beta's bytes") << n;
        EXPECT_EQ(dir().read("PWINDEX.INS").substr(0, 88),
                  indexEntry("alpha", "PW000001.QRL") + indexEntry("beta", "PW000002.QRL"))
            << n;
    }
};

TEST_F(FailingIoTest, SaveAsFailingAfterEveryByteCount) {
    const unsigned long total = profileFileSize + indexRecordSize + 64;
    for (const auto mode : kModes) {
        bool sawSuccess = false;
        for (unsigned long n = 0; n <= total; ++n) {
            prepare();
            int16_t result;
            {
                FailingWriteLayer layer(n, mode);
                result = saveProfileAs("gamma");
            }
            expectOthersIntact(n);
            const std::string index = dir().read("PWINDEX.INS");
            if (result == 1) {
                sawSuccess = true;
                EXPECT_EQ(dir().read("PW000003.QRL"), profileBytes(passwordProfile)) << n;
                EXPECT_EQ(index.substr(88), indexEntry("gamma", "PW000003.QRL")) << n;
                EXPECT_EQ(documentState.indexRecord, 2) << n;
                EXPECT_EQ(documentState.isNew, 0) << n;
                EXPECT_EQ(caption(), "Quorrel - gamma") << n;
            } else {
                // Nothing names the new file, and the file itself is gone.
                EXPECT_TRUE(index.size() == 88 || index[88] == '\0') << n;
                EXPECT_FALSE(dir().exists("PW000003.QRL")) << n;
                EXPECT_EQ(documentState.isNew, 1) << n;
                EXPECT_EQ(documentState.isDirty, 1) << n;
                EXPECT_EQ(caption(), "Quorrel - before - *") << n;
                EXPECT_FALSE(boxes.boxes().empty()) << n; // the library has said why
            }
        }
        EXPECT_TRUE(sawSuccess);
    }
}

TEST_F(FailingIoTest, SaveFailingAfterEveryByteCount) {
    for (const auto mode : kModes) {
        for (unsigned long n = 0; n <= profileFileSize + 16; ++n) {
            prepare();
            documentState.isNew = 0;
            documentState.indexRecord = 1;
            passwordProfile.passwordLength = 11;
            int16_t result;
            {
                FailingWriteLayer layer(n, mode);
                result = saveProfile(1);
            }
            EXPECT_EQ(dir().read("PW000001.QRL"), "alpha's bytes") << n;
            EXPECT_EQ(dir().read("PWINDEX.INS"),
                      indexEntry("alpha", "PW000001.QRL") + indexEntry("beta", "PW000002.QRL"))
                << n;
            EXPECT_EQ(result == 1, n >= profileFileSize) << n;
            if (result == 1) {
                EXPECT_EQ(dir().read("PW000002.QRL"), profileBytes(passwordProfile)) << n;
                EXPECT_EQ(caption(), "Quorrel - beta") << n;
                EXPECT_EQ(documentState.isDirty, 0) << n;
            } else {
                EXPECT_EQ(documentState.isDirty, 1) << n;
                EXPECT_EQ(caption(), "Quorrel - before - *") << n;
            }
        }
    }
}

} // namespace
