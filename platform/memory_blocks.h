#pragma once
// The table of memory blocks behind the handles of platform/memory.h.
#include "platform/handle_table.h"
#include "platform/types.h"
#include <memory>
#include <mutex>

namespace platform::memory_blocks {
struct Block {
    std::unique_ptr<unsigned char[]> bytes;
    DWORD size = 0;
    uint16_t locks = 0;
};
extern std::mutex blockMutex;
// The block of a handle (the caller holds blockMutex); null for one that names none.
Block* find(HGLOBAL handle);
} // namespace platform::memory_blocks
