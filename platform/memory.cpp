// Movable memory as a table of blocks reached by handle. Blocks never move here, but callers
// still lock a block for the span of their work, so the lock count is kept and checked.
#include "platform/memory.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {

struct Block {
    std::unique_ptr<unsigned char[]> bytes;
    DWORD size = 0;
    uint16_t locks = 0;
    bool used = false;
};

// A block larger than this is refused, as the 16-bit heap would.
constexpr DWORD largestBlock = 16u * 1024u * 1024u;
// Handle values start above the small numbers, so that 0 and stray small integers name nothing.
constexpr HGLOBAL firstHandle = 0x100;
constexpr size_t tableSize = 0x10000 - firstHandle;

std::mutex blockMutex;
std::vector<Block> blocks;

Block* find(HGLOBAL handle) {
    if (handle < firstHandle)
        return nullptr;
    size_t index = static_cast<size_t>(handle - firstHandle);
    if (index >= blocks.size() || !blocks[index].used)
        return nullptr;
    return &blocks[index];
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    (void)flags; // every block is zero-filled and reached by handle, fixed or not
    if (bytes > largestBlock)
        return 0;
    std::lock_guard lock(blockMutex);
    size_t index = 0;
    while (index < blocks.size() && blocks[index].used)
        ++index;
    if (index >= tableSize)
        return 0;
    // At least one byte, so that locking an empty block still gives an address.
    std::unique_ptr<unsigned char[]> storage(new (std::nothrow) unsigned char[bytes ? bytes : 1]);
    if (!storage)
        return 0;
    std::memset(storage.get(), 0, bytes ? bytes : 1);
    if (index == blocks.size())
        blocks.emplace_back();
    Block& block = blocks[index];
    block.bytes = std::move(storage);
    block.size = bytes;
    block.locks = 0;
    block.used = true;
    return static_cast<HGLOBAL>(firstHandle + index);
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
    *block = Block{};
    return 0;
}

DWORD GlobalSize(HGLOBAL handle) {
    std::lock_guard lock(blockMutex);
    Block* block = find(handle);
    return block ? block->size : 0;
}
