// Handles over a long session: every table of the layer takes its freed slots again, so it
// never runs dry, and a handle kept after its object ended names no later object until some
// 64,000 later handles have used up the 16 bits.
#include "platform/handle_table.h"
#include "platform/memory.h"
#include "platform/paint.h"
#include "platform/ui/gdi_objects.h"
#include "platform/window.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using Table = platform::HandleTable<int, 10>;

// With 10 bits for the slot, 6 bits are left to tell a slot's successive objects apart. Handles
// start at 1 << 10, so those upper bits are not 0 and have 63 values. With 1,023 slots that makes
// 64,449 handles.
TEST(HandleTable, HandlesAreNeverZeroSmallOrAllOnes) {
    Table table;
    std::set<uint16_t> seen;
    // 200,000 rounds go through the 64,449 handles about three times, so the checks also cover the
    // wrap back to the first values.
    for (int i = 0; i < 200000; ++i) {
        const uint16_t h = table.add(i);
        ASSERT_NE(h, 0);
        ASSERT_GE(h, 1u << 10) << "a small number names nothing";
        ASSERT_NE(h, 0xFFFF) << "0xFFFF is HWND_TOPMOST";
        seen.insert(h);
        ASSERT_TRUE(table.remove(h));
    }
    // Every value the layout allows is used before any comes back.
    EXPECT_EQ(seen.size(), 63u * 1023u);
}

TEST(HandleTable, AStaleHandleNamesNothingForTensOfThousandsOfLaterHandles) {
    // A table in use: a few objects live all along, others come and go.
    Table table;
    std::vector<uint16_t> living;
    for (int i = 0; i < 20; ++i) {
        living.push_back(table.add(-1));
    }
    const uint16_t stale = table.add(7);
    ASSERT_TRUE(table.remove(stale));
    int later = 0;
    // A slot has 63 handles to give. If the slot freed last were taken first, the stale handle
    // would be back after some 63 rounds, so freed slots have to take turns. The 20 living objects
    // leave 1,003 slots, and 1,003 * 63 = 63,189 handles is just enough for the 60,000 rounds
    // here. More living objects would lower that number.
    while (later < 60000) {
        const uint16_t h = table.add(later);
        ASSERT_NE(h, 0);
        ASSERT_NE(h, stale) << "after " << later << " later handles";
        // The slot has been taken again many times by now, so a lookup has to compare the whole
        // handle and not just its slot bits.
        ASSERT_EQ(table.find(stale), nullptr);
        ASSERT_TRUE(table.remove(h));
        ++later;
    }
    for (uint16_t h : living) {
        ASSERT_NE(table.find(h), nullptr);
        EXPECT_EQ(*table.find(h), -1);
    }
    EXPECT_EQ(table.size(), living.size());
}

TEST(HandleTable, AFullTableRefusesUntilAnObjectEnds) {
    platform::HandleTable<int, 4> table; // 15 slots
    std::vector<uint16_t> handles;
    for (int i = 0; i < 15; ++i) {
        handles.push_back(table.add(i));
        ASSERT_NE(handles.back(), 0);
    }
    // A full table answers with 0, which is no valid handle, and leaves its objects alone.
    EXPECT_EQ(table.add(99), 0);
    ASSERT_TRUE(table.remove(handles[3]));
    // Were a second remove accepted, one slot could be counted as free twice and given to two
    // objects.
    EXPECT_FALSE(table.remove(handles[3]));
    // Just one slot is free, so the new object has to take the one handles[3] had. The two handles
    // can differ in their upper bits alone.
    const uint16_t again = table.add(99);
    ASSERT_NE(again, 0);
    EXPECT_NE(again, handles[3]);
    EXPECT_EQ(*table.find(again), 99);
    EXPECT_EQ(table.find(handles[3]), nullptr);
    // With 4 slot bits the smallest handle is 16, so 0, 1 and 15 lie below the range, and 0xFFFF
    // is kept out at its top.
    for (uint16_t stray : {uint16_t{0}, uint16_t{1}, uint16_t{15}, uint16_t{0xFFFF}}) {
        EXPECT_EQ(table.find(stray), nullptr) << stray;
    }
}

// The tables of the layer, each used far more often than 16 bits could count.
LRESULT plainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// The window is made on the first call and kept until the process ends. That call also registers
// the class REUSE, which the window cases need, so it has to come before their first make.
HWND ownerWindow() {
    static const HWND window = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = plainProc;
        wc.lpszClassName = "REUSE";
        RegisterClass(&wc);
        return CreateWindow("REUSE", "owner", 0, 0, 0, 100, 80, 0, 0, 0, nullptr);
    }();
    return window;
}

bool isDeviceContext(uint16_t dc) {
    platform::ui::DeviceContextInfo info{};
    return platform::ui::deviceContextInfo(dc, &info);
}

// The steps one table needs, so that a single loop can test them all. The loop ends each object
// before it makes the next.
struct TableCase {
    const char* name;
    std::function<uint16_t()> make;
    std::function<void(uint16_t)> end;
    std::function<bool(uint16_t)> alive;
};

TEST(LayerHandles, EveryTableOutlastsSeventyThousandObjectsAndRefusesStaleHandles) {
    const HWND owner = ownerWindow();
    ASSERT_NE(owner, 0);
    const TableCase cases[] = {
        {"window", [] { return CreateWindow("REUSE", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr); },
         [](uint16_t h) { EXPECT_EQ(DestroyWindow(h), TRUE); },
         [](uint16_t h) { return IsWindow(h) != 0; }},
        {"child window",
         [owner] { return CreateWindow("REUSE", "", WS_CHILD, 0, 0, 5, 5, owner, 0, 0, nullptr); },
         [](uint16_t h) { EXPECT_EQ(DestroyWindow(h), TRUE); },
         [](uint16_t h) { return IsWindow(h) != 0; }},
        {"window device context", [owner] { return GetDC(owner); },
         [owner](uint16_t h) { EXPECT_EQ(ReleaseDC(owner, h), 1); }, isDeviceContext},
        {"paint device context",
         [owner] {
             PAINTSTRUCT paint{};
             return BeginPaint(owner, &paint);
         },
         [owner](uint16_t h) {
             PAINTSTRUCT paint{};
             // The structure BeginPaint filled is gone once make returns, so a new one is built
             // around the handle, the one field carried over.
             paint.hdc = h;
             EndPaint(owner, &paint);
         },
         isDeviceContext},
        {"memory device context", [] { return CreateCompatibleDC(0); },
         [](uint16_t h) { EXPECT_EQ(DeleteDC(h), TRUE); }, isDeviceContext},
        {"font",
         [] {
             return CreateFont(18, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Fixedsys");
         },
         [](uint16_t h) { EXPECT_EQ(DeleteObject(h), TRUE); },
         [](uint16_t h) { return platform::ui::fontSpec(h) != nullptr; }},
        {"memory block", [] { return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16); },
         [](uint16_t h) { EXPECT_EQ(GlobalFree(h), 0); },
         [](uint16_t h) { return GlobalSize(h) == 16; }},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        const uint16_t first = c.make();
        ASSERT_NE(first, 0);
        ASSERT_TRUE(c.alive(first));
        // From here on, first is the stale handle that the loop tests against later objects.
        c.end(first);
        // 70,000 is more than the 65,536 values of 16 bits, so a table that didn't reuse its
        // handles would run dry before the end.
        for (int i = 0; i < 70000; ++i) {
            const uint16_t h = c.make();
            ASSERT_NE(h, 0) << "ran dry after " << i;
            ASSERT_TRUE(c.alive(h));
            // 16 bits hold some 64,000 handles: until they are all used, none comes back.
            if (i < 60000) {
                ASSERT_FALSE(c.alive(first)) << "a stale handle names object " << i;
            }
            c.end(h);
            ASSERT_FALSE(c.alive(h));
        }
    }
}

} // namespace
