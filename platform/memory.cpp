// Movable memory as a table of blocks reached by handle. Blocks never move here, but callers
// still lock a block for the span of their work, so the lock count is kept and checked.
#include "platform/memory.h"

#include "platform/handle_table.h"
#include "platform/memory_blocks.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace platform::memory_blocks {
std::mutex blockMutex;
// Up to 1,023 blocks at once. A handle's generation sits above its slot, so 0 and the small
// numbers name nothing, and a freed handle names no later block.
platform::HandleTable<Block, 10> blocks;

Block* find(HGLOBAL handle) {
    return blocks.find(handle);
}
} // namespace platform::memory_blocks

using namespace platform::memory_blocks;

namespace {
// A block larger than this is refused, as the 16-bit heap would.
constexpr DWORD largestBlock = 16u * 1024u * 1024u;
} // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    (void)flags; // every block is zero-filled and reached by handle, fixed or not
    if (bytes > largestBlock)
        return 0;
    // At least one byte, so that locking an empty block still gives an address.
    std::unique_ptr<unsigned char[]> storage(new (std::nothrow) unsigned char[bytes ? bytes : 1]);
    if (!storage)
        return 0;
    std::memset(storage.get(), 0, bytes ? bytes : 1);
    std::lock_guard lock(blockMutex);
    return blocks.add(Block{std::move(storage), bytes, 0});
}

void* GlobalLock(HGLOBAL handle) {
    std::lock_guard lock(blockMutex);
    Block* block = find(handle);
    if (block == nullptr)
        return nullptr;
    if (block->locks < UINT16_MAX)
        ++block->locks;
    return block->bytes.get();
}

// TRUE while the block stays locked, FALSE once it is unlocked (or names no block).
BOOL GlobalUnlock(HGLOBAL handle) {
    std::lock_guard lock(blockMutex);
    Block* block = find(handle);
    if (block == nullptr || block->locks == 0)
        return FALSE;
    --block->locks;
    return block->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    std::lock_guard lock(blockMutex);
    Block* block = find(handle);
    if (block == nullptr)
        return handle;
    blocks.remove(handle);
    return 0;
}
