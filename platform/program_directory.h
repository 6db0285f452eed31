#pragma once
// Whether the process's working directory can be the program's directory: the program keeps
// its files in the directory it starts in, named the DOS way in a fixed buffer.
#include "platform/types.h"

namespace platform {

enum class WorkingDirectory : uint8_t {
    usable,
    unreadable, // the system cannot give it (it was removed, or a folder above is closed)
    tooLong,    // its DOS form does not fit the buffer with its terminator
    misnamed,   // its DOS form names another directory (a name in it holds a backslash)
};

// Checks the working directory against a buffer of `size` bytes for its DOS form on the
// current drive (see currentDirectory in path.h).
WorkingDirectory checkWorkingDirectory(uint16_t size);

} // namespace platform
