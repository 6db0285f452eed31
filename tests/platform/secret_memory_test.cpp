// Secret memory: its texts and vectors leave nothing of a secret behind when they grow, shrink or
// end, their pages are locked and left out of core dumps, and a refused lock is told once on
// standard error while the program goes on.
#include "platform/secret_memory.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {
using platform::SecretText;
using platform::SecretVector;

constexpr std::string_view kSecret = "Kx7#QuorrelSecret";

bool holds(const char* block, std::size_t size, std::string_view what) {
    return std::string_view(block, size).find(what) != std::string_view::npos;
}

// A block let go keeps only the link to the next free block of its size in its first bytes.
bool wipedPastTheLink(const char* block, std::size_t size) {
    return std::all_of(block + sizeof(void*), block + size, [](char c) { return c == '\0'; });
}

// The flags the kernel shows for the mapping that holds the address ("lo": locked, "dd": left
// out of dumps).
std::string mappingFlags(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            inside = at >= from && at < to;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line;
        }
    }
    return {};
}

bool hasFlag(const std::string& flags, const char* flag) {
    std::istringstream words(flags);
    std::string word;
    while (words >> word) {
        if (word == flag) {
            return true;
        }
    }
    return false;
}

TEST(SecretText, HoldsTextLikeAStringWithAZeroAfterIt) {
    SecretText text;
    EXPECT_TRUE(text.empty());
    EXPECT_STREQ(text.c_str(), "");
    text += "abc";
    text += 'd';
    text.append(2, 'e');
    text.push_back('f');
    EXPECT_EQ(text.view(), "abcdeef");
    EXPECT_EQ(text.size(), 7u);
    EXPECT_EQ(text.c_str()[7], '\0');
    const SecretText copy = text;
    EXPECT_EQ(copy, text);
    SecretText moved = std::move(text);
    EXPECT_EQ(moved, "abcdeef");
    EXPECT_TRUE(text.empty());  // NOLINT: moved from, and empty
    moved.append(moved.view()); // its own text, appended across a growth
    EXPECT_EQ(moved, "abcdeefabcdeef");
    moved.resize(3);
    EXPECT_EQ(moved, "abc");
    moved.resize(5, 'z');
    EXPECT_EQ(moved, "abczz");
}

TEST(SecretText, EvenAShortTextLivesOutsideTheObject) {
    const SecretText text("ab");
    const auto* object = reinterpret_cast<const char*>(&text);
    EXPECT_TRUE(text.data() < object || text.data() >= object + sizeof text);
}

TEST(SecretText, WhatItLeavesBehindIsWiped) {
    SecretText text(kSecret);
    // A growth leaves the old block: wiped, and handed out again to the next text of its size.
    const char* old = text.data();
    text.append(std::string(200, '-'));
    EXPECT_TRUE(wipedPastTheLink(old, kSecret.size()));
    // A cut wipes what was cut.
    char* kept = text.data();
    const std::size_t capacity = text.capacity();
    text.resize(4);
    EXPECT_FALSE(holds(kept, capacity, kSecret.substr(4)));
    text.clear();
    EXPECT_TRUE(std::all_of(kept, kept + capacity, [](char c) { return c == '\0'; }));
    // The end wipes the whole block (but for the link that keeps it for the next text).
    const char* gone = nullptr;
    {
        const SecretText ends(kSecret);
        gone = ends.data();
    }
    EXPECT_TRUE(wipedPastTheLink(gone, kSecret.size()));
}

TEST(SecretVector, GrowingAndClearingWipeTheOldElements) {
    SecretVector<char> bytes;
    bytes.assign(kSecret.begin(), kSecret.end());
    const char* old = bytes.data();
    for (int i = 0; i < 100; ++i) {
        bytes.push_back('.'); // grows more than once
    }
    EXPECT_NE(bytes.data(), old);
    EXPECT_TRUE(wipedPastTheLink(old, kSecret.size()));
    const char* kept = bytes.data();
    bytes.clear(); // the block stays with the vector, its elements wiped
    EXPECT_TRUE(std::all_of(kept, kept + kSecret.size(), [](char c) { return c == '\0'; }));
}

TEST(SecretMemory, ItsPagesAreLockedAndLeftOutOfCoreDumps) {
    const SecretText small(kSecret);
    SecretVector<uint64_t> large(10000, 7); // pages of its own
    for (const void* address :
         {static_cast<const void*>(small.data()), static_cast<const void*>(large.data())}) {
        const std::string flags = mappingFlags(address);
        ASSERT_FALSE(flags.empty());
        EXPECT_TRUE(hasFlag(flags, "dd")) << flags;
        if (platform::secretPagesLocked()) {
            EXPECT_TRUE(hasFlag(flags, "lo")) << flags;
        }
    }
}

TEST(SecretMemory, ARefusedLockIsToldOnceAndTheMemoryServesAllTheSame) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        // Without the privilege to lock past the limit, and with a limit of nothing.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(3);
        }
        const rlimit none{0, 0};
        if (setrlimit(RLIMIT_MEMLOCK, &none) != 0) {
            _exit(4);
        }
        for (int i = 0; i < 3; ++i) {
            SecretVector<uint64_t> words(4096, 1);
            SecretText text(std::string(5000, 'w'));
            if (words[4095] != 1 || text.size() != 5000) {
                _exit(5);
            }
        }
        _exit(platform::secretPagesLocked() ? 6 : 0);
    }
    close(pipeEnds[1]);
    std::string said;
    char buffer[512];
    ssize_t n;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        said.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string message = "the memory that holds passwords cannot be locked out of swap "
                                "(the locked-memory limit, ulimit -l, is too low); going on "
                                "without the lock.\n";
    EXPECT_NE(said.find(message), std::string::npos) << said;
    EXPECT_EQ(said.find(message), said.rfind(message)) << "said more than once: " << said;
}

TEST(Wipe, OverwritesTheBytes) {
    char slot[26];
    std::memset(slot, 'Q', sizeof slot);
    platform::wipe(slot, sizeof slot);
    EXPECT_TRUE(std::all_of(slot, slot + sizeof slot, [](char c) { return c == '\0'; }));
    platform::wipe(nullptr, 0); // nothing to do
}
} // namespace
