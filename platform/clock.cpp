#include "platform/clock.h"

#include <cerrno>
#include <ctime>
#include <memory>

namespace {
platform::TickSource& installedSource() {
    static platform::TickSource source;
    return source;
}

constexpr long kNanosecondsAMillisecond = 1000000;

DWORD monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // The counter wraps at 32 bits, as a millisecond tick count does after 49.7 days.
    return static_cast<DWORD>(ms);
}
} // namespace

DWORD GetTickCount() {
    const platform::TickSource& source = installedSource();
    return source ? source() : monotonicMilliseconds();
}

namespace platform {
void setTickSource(TickSource source) {
    installedSource() = std::move(source);
}

TickSource steppingClock(DWORD start) {
    // Shared so that copies of the source keep stepping one counter.
    auto next = std::make_shared<DWORD>(start);
    return [next]() { return (*next)++; };
}

void sleepUntilNextTick() {
    // The counter's next value begins at the next whole millisecond of the monotonic clock.
    timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    at.tv_nsec = (at.tv_nsec / kNanosecondsAMillisecond + 1) * kNanosecondsAMillisecond;
    if (at.tv_nsec >= 1000 * kNanosecondsAMillisecond) {
        at.tv_nsec -= 1000 * kNanosecondsAMillisecond;
        ++at.tv_sec;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}
} // namespace platform
