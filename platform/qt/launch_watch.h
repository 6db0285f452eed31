#pragma once
// The loop's look at started programs: while a launch is watched, a short timer of the event
// loop checks it, so that a program that gives up at once is told without the loop waiting.

namespace platform::qt {
void installLaunchWatch();
} // namespace platform::qt
