#pragma once
// Clicks a window's client area from inside its own process, once its window shows: the same
// driver for the program and for its floor, so that both meet the same input.
//
// QUORREL_CLICKS=N asks for N clicks (the driver does nothing without it), each at
// QUORREL_CLICK_AT ("80,120" by default) in the child widget of 458 x 250 pixels;
// QUORREL_CLICK_GAP_US is the time from one click to the next (and the next waits until the
// last has drawn its batch); 0 (the default) is a burst:
// QUORREL_CLICK_RATE clicks a millisecond (5 by default, as fast as a scripted pointer clicks
// on an X server), whether or not the window keeps up, so that what it cannot handle yet
// waits. When done, and the window is idle again, it prints one line on standard output,
//   clicks N batches B cpu-ns-per-click C peak-kb-before P0 peak-kb-after P1
// and ends the process with 0 (1 when a click 2 ms apart drew no batch within two seconds).

// Whether the last click drew a new batch; the driver asks it after each click 2 ms apart.
using BatchCheck = bool (*)();
void useBatchCheck(BatchCheck check);
// Whether the window has handled all it was given; the driver asks it after a burst.
using IdleCheck = bool (*)();
void useIdleCheck(IdleCheck check);
