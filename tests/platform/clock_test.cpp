/*
 * Checks GetTickCount against the real millisecond counter and against a stepping one put in with
 * setTickSource, where an empty source brings the real counter back.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
TEST(Clock, RealCounterMovesInMilliseconds) {
    platform::setTickSource({});
    const DWORD before = GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const DWORD elapsed = GetTickCount() - before; // modulo 2^32, as a tick count wraps
    // One millisecond of slack below the 20 slept; the upper bound is wide because a sleep may run
    // long.
    EXPECT_GE(elapsed, 19u);
    EXPECT_LT(elapsed, 5000u);
}

TEST(Clock, ASleepToTheNextTickEndsOnceTheCounterHasMoved) {
    platform::setTickSource({});
    for (int i = 0; i < 20; ++i) {
        const DWORD before = GetTickCount();
        platform::sleepUntilNextTick();
        EXPECT_NE(GetTickCount(), before);
    }
}

TEST(Clock, SteppingClockStepsOnEveryReadAndWraps) {
    // Starting two below the wrap, three reads give 0xFFFFFFFE, 0xFFFFFFFF and 0.
    platform::setTickSource(platform::steppingClock(0xFFFFFFFEu));
    EXPECT_EQ(GetTickCount(), 0xFFFFFFFEu);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFFFu);
    EXPECT_EQ(GetTickCount(), 0u);
    // A copy of the source keeps stepping the same counter.
    const platform::TickSource source = platform::steppingClock(5);
    const platform::TickSource copy = source;
    EXPECT_EQ(source(), 5u);
    EXPECT_EQ(copy(), 6u);
    platform::setTickSource({});
    EXPECT_NE(GetTickCount(), 1u); // the real clock is back
}
} // namespace
