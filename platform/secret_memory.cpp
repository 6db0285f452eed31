#include "platform/secret_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

namespace platform {

void wipe(void* bytes, std::size_t size) {
    if (bytes != nullptr && size > 0) {
        explicit_bzero(bytes, size);
    }
}

namespace {
// Small blocks come in eight sizes, 16 to 2,048 bytes, cut from runs of pages of their own;
// a larger block has pages of its own, given back to the system when it is let go.
constexpr std::size_t kSmallest = 16;
constexpr std::size_t kSizes = 8;
constexpr std::size_t kLargestSmall = kSmallest << (kSizes - 1);
constexpr std::size_t kRunBytes = 16384;

struct FreeBlock {
    FreeBlock* next;
};

std::size_t pageSize() {
    static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t roundToPages(std::size_t bytes) {
    const std::size_t page = pageSize();
    return (bytes + page - 1) / page * page;
}

std::size_t sizeIndex(std::size_t bytes) {
    std::size_t index = 0;
    while ((kSmallest << index) < bytes) {
        ++index;
    }
    return index;
}

class SecretArena {
  public:
    void* take(std::size_t bytes) {
        bytes = std::max<std::size_t>(bytes, 1);
        const std::lock_guard<std::mutex> hold(mutex_);
        if (bytes > kLargestSmall) {
            return mapPages(roundToPages(bytes));
        }
        const std::size_t index = sizeIndex(bytes);
        if (free_[index] == nullptr) {
            cutRun(index);
        }
        FreeBlock* block = free_[index];
        free_[index] = block->next;
        block->next = nullptr; // the block is all zeros again
        return block;
    }

    void giveBack(void* block, std::size_t bytes) noexcept {
        if (block == nullptr) {
            return;
        }
        bytes = std::max<std::size_t>(bytes, 1);
        const std::lock_guard<std::mutex> hold(mutex_);
        if (bytes > kLargestSmall) {
            const std::size_t mapped = roundToPages(bytes);
            wipe(block, mapped);
            munlock(block, mapped);
            munmap(block, mapped);
            return;
        }
        const std::size_t index = sizeIndex(bytes);
        wipe(block, kSmallest << index);
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = free_[index];
        free_[index] = freed;
    }

    bool allLocked() {
        const std::lock_guard<std::mutex> hold(mutex_);
        return !lockRefused_;
    }

  private:
    // Fresh zeroed pages, left out of core dumps and locked, as far as the system lets.
    void* mapPages(std::size_t bytes) {
        void* pages =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) {
            throw std::bad_alloc();
        }
        madvise(pages, bytes, MADV_DONTDUMP);
        if (mlock(pages, bytes) != 0) {
            refusedLock(errno);
        }
        return pages;
    }

    void cutRun(std::size_t index) {
        const std::size_t size = kSmallest << index;
        auto* run = static_cast<unsigned char*>(mapPages(kRunBytes));
        for (std::size_t at = kRunBytes; at >= size; at -= size) {
            auto* block = reinterpret_cast<FreeBlock*>(run + at - size);
            block->next = free_[index];
            free_[index] = block;
        }
    }

    // Said once: the program runs on with pages that may be written to swap.
    void refusedLock(int error) {
        if (lockRefused_) {
            return;
        }
        lockRefused_ = true;
        const bool limit = error == ENOMEM || error == EPERM;
        std::fprintf(stderr,
                     "%s: the memory that holds passwords cannot be locked out of swap (%s); "
                     "going on without the lock.\n",
                     program_invocation_short_name,
                     limit ? "the locked-memory limit, ulimit -l, is too low"
                           : std::strerror(error));
        std::fflush(stderr);
    }

    std::mutex mutex_;
    std::array<FreeBlock*, kSizes> free_{};
    bool lockRefused_ = false;
};

SecretArena& arena() {
    // Made on first use and never destroyed: secrets may be let go while the program ends.
    static SecretArena* const theArena = new SecretArena;
    return *theArena;
}
} // namespace

void* takeSecretBlock(std::size_t bytes) {
    return arena().take(bytes);
}

void giveBackSecretBlock(void* block, std::size_t bytes) noexcept {
    arena().giveBack(block, bytes);
}

bool secretPagesLocked() {
    return arena().allLocked();
}

// SecretText

SecretText::SecretText(std::string_view text) {
    append(text);
}

SecretText::SecretText(const SecretText& other) {
    append(other.view());
}

SecretText::SecretText(SecretText&& other) noexcept
    : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
    other.data_ = nullptr;
    other.size_ = 0;
    other.capacity_ = 0;
}

SecretText& SecretText::operator=(const SecretText& other) {
    if (this != &other) {
        clear();
        append(other.view());
    }
    return *this;
}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
    if (this != &other) {
        release();
        data_ = other.data_;
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.data_ = nullptr;
        other.size_ = 0;
        other.capacity_ = 0;
    }
    return *this;
}

SecretText::~SecretText() {
    release();
}

void SecretText::release() noexcept {
    giveBackSecretBlock(data_, capacity_ + 1);
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
}

void SecretText::reserve(std::size_t capacity) {
    if (capacity <= capacity_) {
        return;
    }
    // At least doubled, so that a text grown a character at a time moves seldom; the block
    // sizes are powers of two, so the capacity fills the block up to its zero.
    std::size_t block = std::max({capacity, 2 * capacity_, kSmallest - 1}) + 1;
    if (block <= kLargestSmall) {
        block = std::bit_ceil(block);
    }
    const std::size_t wanted = block - 1;
    auto* grown = static_cast<char*>(takeSecretBlock(block));
    if (data_ != nullptr) {
        std::memcpy(grown, data_, size_);
    }
    const std::size_t size = size_;
    release();
    data_ = grown;
    size_ = size;
    capacity_ = wanted;
    data_[size_] = '\0';
}

void SecretText::resize(std::size_t size, char fill) {
    if (size > size_) {
        append(size - size_, fill);
        return;
    }
    if (data_ != nullptr) {
        wipe(data_ + size, size_ - size);
        data_[size] = '\0';
    }
    size_ = size;
}

SecretText& SecretText::append(std::string_view text) {
    if (text.empty()) {
        return *this;
    }
    if (size_ + text.size() > capacity_) {
        // The text may lie in this one's own block, which the growth lets go.
        SecretText grown;
        grown.reserve(std::max(size_ + text.size(), 2 * capacity_));
        // Before the first block data_ is null, which memcpy may not be given even for 0 bytes.
        std::memcpy(grown.data_, std::as_const(*this).data(), size_);
        std::memcpy(grown.data_ + size_, text.data(), text.size());
        grown.size_ = size_ + text.size();
        grown.data_[grown.size_] = '\0';
        *this = std::move(grown);
        return *this;
    }
    std::memmove(data_ + size_, text.data(), text.size());
    size_ += text.size();
    data_[size_] = '\0';
    return *this;
}

SecretText& SecretText::append(std::size_t count, char ch) {
    if (count == 0) {
        return *this;
    }
    reserve(size_ + count);
    std::memset(data_ + size_, ch, count);
    size_ += count;
    data_[size_] = '\0';
    return *this;
}

} // namespace platform
