#pragma once
// What the store's fuzzers share: a fresh program directory in /tmp seen through the DOS view,
// RECVAULT bound and set up with it, every message box answered with OK (and counted), and a
// check that stops the fuzzer at the first broken promise.
#include "platform/message_box.h"
#include "platform/path.h"
#include "recvault/import/recvault_import.h"
#include "shell/shell_state.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace store_fuzz {

inline void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// The number of message boxes shown since the counter was last set to 0.
inline int boxesShown = 0;

// Makes the directory from a mkdtemp pattern, names it in programDirectory the DOS way and makes
// it the current directory, as the program's start-up does; returns its host path.
inline std::string makeProgramDirectory(std::string pattern) {
    check(::mkdtemp(pattern.data()) != nullptr);
    check(rv::bindRecvault());
    platform::setMessageBoxHandler([](const platform::MessageBoxRequest&) {
        ++boxesShown;
        return static_cast<int16_t>(IDOK);
    });
    const std::string dos = platform::dosPath(pattern);
    std::strncpy(programDirectory.data(), dos.c_str(), programDirectory.size() - 1);
    rv::RECVAULTINITVARIABLES(0, 0, programDirectory.data(), "fuzz");
    check(rv::CHANGEDIR(programDirectory.data()) == 0);
    return pattern;
}

} // namespace store_fuzz
