#include "platform/memory.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(MemoryTest, BlocksAreZeroFilledAndKeepTheirBytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40);
    ASSERT_NE(block, 0);
    EXPECT_EQ(GlobalSize(block), 40u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    std::memset(bytes, 0xAB, 40);
    EXPECT_EQ(GlobalUnlock(block), FALSE); // unlocked now
    bytes = static_cast<unsigned char*>(GlobalLock(block));
    EXPECT_EQ(bytes[39], 0xAB);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), 0);
}

TEST(MemoryTest, LocksNest) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    GlobalLock(block);
    GlobalLock(block);
    EXPECT_EQ(GlobalUnlock(block), TRUE);
    EXPECT_EQ(GlobalUnlock(block), FALSE);
    EXPECT_EQ(GlobalUnlock(block), FALSE); // not locked
    GlobalFree(block);
}

TEST(MemoryTest, HandlesThatNameNoBlock) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_EQ(GlobalFree(block), 0);
    for (HGLOBAL stale : {block, HGLOBAL{0}, HGLOBAL{1}, HGLOBAL{0xFFFF}}) {
        EXPECT_EQ(GlobalLock(stale), nullptr) << stale;
        EXPECT_EQ(GlobalSize(stale), 0u) << stale;
        EXPECT_EQ(GlobalFree(stale), stale) << stale;
    }
}

TEST(MemoryTest, ManyBlocksHaveDistinctHandlesAndAFreedHandleNamesNoLaterBlock) {
    std::vector<HGLOBAL> handles;
    for (int i = 0; i < 100; ++i) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
        ASSERT_NE(h, 0);
        *static_cast<int*>(GlobalLock(h)) = i;
        GlobalUnlock(h);
        handles.push_back(h);
    }
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(*static_cast<int*>(GlobalLock(handles[i])), i);
        GlobalUnlock(handles[i]);
    }
    const HGLOBAL freed = handles[50];
    GlobalFree(freed);
    HGLOBAL again = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
    EXPECT_NE(again, freed);
    EXPECT_EQ(GlobalLock(freed), nullptr);
    EXPECT_EQ(*static_cast<int*>(GlobalLock(again)), 0); // a fresh block is zero again
    handles[50] = again;
    for (HGLOBAL h : handles)
        EXPECT_EQ(GlobalFree(h), 0);
}

TEST(MemoryTest, SizesAtTheLimits) {
    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(empty, 0);
    EXPECT_NE(GlobalLock(empty), nullptr);
    EXPECT_EQ(GlobalSize(empty), 0u);
    GlobalFree(empty);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0xFFFFFFFFu), 0);
}

} // namespace
