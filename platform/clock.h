#pragma once
// The millisecond counter; tests and the command-line tool can install a scripted one.
#include "platform/types.h"
#include <functional>

DWORD GetTickCount();

namespace platform {
using TickSource = std::function<DWORD()>;
// Installs a source for GetTickCount (an empty function restores the real clock).
void setTickSource(TickSource source);
// A scripted clock: its reads give start, start + 1, start + 2, ...
TickSource steppingClock(DWORD start);
// Sleeps until the real millisecond counter has moved on to its next value, rather than
// polling it.
void sleepUntilNextTick();
} // namespace platform
