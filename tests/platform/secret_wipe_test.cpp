// Wiping a secret overwrites every byte it held, also past its end, and leaves it empty.
#include "platform/secret_wipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace {
TEST(SecretWipe, AStringIsOverwrittenToItsCapacity) {
    for (const std::size_t length : {3u, 15u, 25u, 200u}) {
        std::string text(length, 'K');
        text.reserve(length + 40);
        text += "tail";
        text.resize(length); // "tail" stays in the buffer past the end
        const char* buffer = text.data();
        const std::size_t capacity = text.capacity();
        platform::wipeSecret(text);
        EXPECT_TRUE(text.empty());
        ASSERT_EQ(text.data(), buffer) << "the string kept its buffer";
        EXPECT_TRUE(std::all_of(buffer, buffer + capacity, [](char c) { return c == '\0'; }))
            << length;
    }
}

TEST(SecretWipe, BytesAreZeroed) {
    std::array<char, 26> slot{};
    slot.fill('Q');
    platform::wipeSecret(slot.data(), slot.size());
    EXPECT_TRUE(std::all_of(slot.begin(), slot.end(), [](char c) { return c == '\0'; }));
    platform::wipeSecret(nullptr, 0); // nothing to do
}
} // namespace
