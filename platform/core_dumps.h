#pragma once
// Keeps the passwords of a running program out of core files and away from debuggers of the
// same user.

namespace platform {
// Sets the core file limit to 0 (soft and hard) and marks the process as not dumpable, so that
// neither a crash nor a dump taken from outside writes its memory. False when the system
// refused either; the program runs on all the same.
bool forbidCoreDumps();
} // namespace platform
