// The passwords a batch hands out leave no copy behind once they are replaced: not when the next
// batch replaces them, not across the refills of the system's stream, not when the profile or
// the source changes. Each password is looked for in the whole of the process's writable memory.
#include "generator/batch/password_batch.h"
#include "generator/engines/random_source.h"
#include "generator/rules/password_profile.h"
#include "platform/clock.h"
#include "tests/support/memory_copies.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {
using test_support::complemented;
using test_support::copiesInMemory;

// The passwords of passwordBatch, complemented.
std::vector<std::string> batchComplemented() {
    std::vector<std::string> passwords;
    for (const PasswordSlot& slot : passwordBatch) {
        passwords.push_back(complemented(std::string_view(slot.data())));
    }
    return passwords;
}

class PasswordWipeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetToDefaultProfile();
        // Eight characters of the 84, no rule: a word of the system's serves one password and
        // a bit, so the passwords a refill draws past its target vary by about ten.
        passwordProfile.createMethod = 2;
        passwordProfile.passwordLength = 8;
        passwordProfile.separateCase = 1;
        setProfileText(passwordProfile.validChars, "");
        selectRandomSource(RandomSource::system);
    }
    void TearDown() override {
        selectRandomSource(RandomSource::classic);
        platform::setTickSource({});
    }
};

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer keeps freed blocks resident in its quarantine, up to 256 MiB, which each of the
// searches below would read through; a small quarantine keeps the run to seconds.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=1";
}
#endif

TEST_F(PasswordWipeTest, ThePasswordsANewBatchReplacesAreNowhereInMemory) {
    // The stream hands out a refill's passwords over sixteen batches; the passwords handed out
    // in the batch of a refill lie at its end, past what the refill may write.
    generateBatch();
    // The search finds what is there: each password shown at least in its slot.
    ASSERT_GE(copiesInMemory(batchComplemented()), static_cast<std::size_t>(kBatchSlots));
    for (int batch = 0; batch < 800; ++batch) {
        const std::vector<std::string> replaced = batchComplemented();
        generateBatch();
        ASSERT_EQ(copiesInMemory(replaced), 0u) << "after batch " << batch + 1;
    }
}

TEST_F(PasswordWipeTest, AnotherProfileOrSourceLeavesNoCopyOfTheLastBatch) {
    // Sixteen characters, fifteen batches: the last batch lies deep inside the stream's
    // records. Random lengths then need no stream, and the block the stream gives back stays
    // as the stream left it, neither joined to the free end of the heap (a fence stands
    // between) nor taken again for a new stream.
    passwordProfile.passwordLength = 16;
    for (int batch = 0; batch < 15; ++batch) {
        generateBatch();
    }
    const std::vector<char> fence(1 << 16, '\x01');
    const std::vector<std::string> beforeTheProfile = batchComplemented();
    passwordProfile.createMethod = 1;
    generateBatch();
    EXPECT_EQ(copiesInMemory(beforeTheProfile), 0u) << "after the profile changed";

    passwordProfile.createMethod = 2;
    generateBatch();
    const std::vector<std::string> beforeTheSource = batchComplemented();
    selectRandomSource(RandomSource::classic);
    platform::setTickSource(platform::steppingClock(1000));
    generateBatch();
    EXPECT_EQ(copiesInMemory(beforeTheSource), 0u) << "after the source changed";
    EXPECT_EQ(fence.back(), '\x01');
}
} // namespace
