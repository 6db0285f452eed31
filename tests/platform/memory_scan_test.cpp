// The scan of the process's own memory finds a password wherever it is left and in every form
// it looks for, and never its own masked copies.
#include "tests/support/memory_scan.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
using testing_support::MemoryScan;

// Characters made one at a time, so that no constant of the test holds the password whole.
void makePassword(char* out, std::size_t length, char first) {
    for (std::size_t i = 0; i < length; ++i) {
        out[i] = static_cast<char>(first + static_cast<char>((i * 7) % 23));
    }
}

bool foundAs(const std::vector<MemoryScan::Found>& found, const std::string& label,
             const std::string& form) {
    for (const auto& f : found) {
        if (f.label == label && f.form == form) {
            return true;
        }
    }
    return false;
}

TEST(MemoryScan, FindsAPasswordInAFreedBlockInEveryFormAndAmongADiesWords) {
    MemoryScan scan;
    char password[13] = {};
    makePassword(password, 12, 'A');
    scan.add(password, "freed");
    // A heap block let go without a wipe, of a size that the scan itself does not take.
    static char* volatile block; // seen from outside, so that the block is really made
    block = static_cast<char*>(std::malloc(1000));
    for (std::size_t i = 0; i < 12; ++i) {
        static_cast<volatile char*>(block)[900 + i] = password[i]; // kept before the free
    }
    std::free(block);
    // UTF-16, on the stack.
    std::array<char16_t, 12> wide{};
    for (std::size_t i = 0; i < 12; ++i) {
        wide[i] = static_cast<char16_t>(password[i]);
    }
    // A die's faces, handed out from the end: the last character first.
    std::array<uint32_t, 12> faces{};
    for (std::size_t i = 0; i < 12; ++i) {
        faces[11 - i] = static_cast<unsigned char>(password[i]) | (i % 2 != 0 ? 0x100u : 0u);
    }
    std::memset(password, 0, sizeof password);

    const auto found = scan.scan();
    EXPECT_TRUE(foundAs(found, "freed", "1252"));
    EXPECT_TRUE(foundAs(found, "freed", "UTF-16"));
    EXPECT_TRUE(foundAs(found, "freed", "die"));
    volatile char16_t keepWide = wide[0];
    volatile uint32_t keepFaces = faces[0];
    static_cast<void>(keepWide);
    static_cast<void>(keepFaces);
}

TEST(MemoryScan, FindsNothingWhereNothingWasLeftAndLetsAllowedTextsBe) {
    MemoryScan scan;
    char password[11] = {};
    makePassword(password, 10, 'a');
    scan.add(password, "wiped");
    char allowed[11] = {};
    makePassword(allowed, 10, 'K');
    scan.add(allowed, "shown");
    scan.allow(allowed);
    explicit_bzero(password, sizeof password);
    // A second scan reads what the first left in memory: nothing of the passwords either.
    for (int round = 0; round < 2; ++round) {
        const auto found = scan.scan();
        EXPECT_FALSE(foundAs(found, "wiped", "1252")) << round;
        EXPECT_FALSE(foundAs(found, "wiped", "UTF-16")) << round;
        EXPECT_FALSE(foundAs(found, "shown", "1252")) << round;
    }
    EXPECT_EQ(scan.looked(), 2u);
}
} // namespace
