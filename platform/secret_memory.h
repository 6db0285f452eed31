#pragma once
// Memory for passwords and everything they are made of. Its blocks come from pages of their own,
// locked out of swap (mlock) and left out of core dumps (MADV_DONTDUMP), and every block is wiped
// before it is let go, so that a secret leaves nothing behind in freed memory. Where the system
// refuses the lock (a locked-memory limit too low), the program goes on without it and says so
// once on standard error.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <string_view>
#include <vector>

namespace platform {

// Overwrites the bytes in a way the compiler keeps.
void wipe(void* bytes, std::size_t size);

// A block of at least `bytes` bytes (zeroed) from the locked pages; throws std::bad_alloc when
// none can be had.
void* takeSecretBlock(std::size_t bytes);
// Wipes the block and gives it back; bytes as it was taken.
void giveBackSecretBlock(void* block, std::size_t bytes) noexcept;
// Whether every page taken so far for secrets is locked in memory.
bool secretPagesLocked();

// An allocator over those blocks. Every element it destroys is wiped where it lay, and every
// block it gives back (on growth, too) is wiped whole.
template <class T> class SecretAllocator {
  public:
    using value_type = T;

    SecretAllocator() noexcept = default;
    template <class U> SecretAllocator(const SecretAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(takeSecretBlock(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { giveBackSecretBlock(p, n * sizeof(T)); }
    template <class U> void destroy(U* p) noexcept {
        p->~U();
        wipe(p, sizeof(U));
    }

    template <class U> bool operator==(const SecretAllocator<U>&) const noexcept { return true; }
};

template <class T> using SecretVector = std::vector<T, SecretAllocator<T>>;

// A growable byte string of secret text, always followed by a zero byte. All of it, however
// short, lives in a secret block: nothing is kept inside the object itself. A shorter text, a
// clear or the end wipes what is left behind.
class SecretText {
  public:
    SecretText() noexcept = default;
    explicit SecretText(std::string_view text);
    SecretText(const SecretText& other);
    SecretText(SecretText&& other) noexcept;
    SecretText& operator=(const SecretText& other);
    SecretText& operator=(SecretText&& other) noexcept;
    ~SecretText();

    const char* data() const noexcept { return data_ ? data_ : ""; }
    char* data() noexcept { return data_; } // nullptr while nothing was ever held
    const char* c_str() const noexcept { return data(); }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    std::size_t capacity() const noexcept { return capacity_; }
    std::string_view view() const noexcept { return {data(), size_}; }
    operator std::string_view() const noexcept { return view(); }
    char operator[](std::size_t i) const noexcept { return data_[i]; }
    char& operator[](std::size_t i) noexcept { return data_[i]; }

    void reserve(std::size_t capacity);
    // Grows with fill bytes or cuts, wiping what is cut.
    void resize(std::size_t size, char fill = '\0');
    void clear() noexcept { resize(0); }
    SecretText& append(std::string_view text);
    SecretText& append(std::size_t count, char ch);
    SecretText& operator+=(std::string_view text) { return append(text); }
    SecretText& operator+=(char ch) { return append(1, ch); }
    void push_back(char ch) { append(1, ch); }

    friend bool operator==(const SecretText& a, const SecretText& b) noexcept {
        return a.view() == b.view();
    }
    friend bool operator==(const SecretText& a, std::string_view b) noexcept {
        return a.view() == b;
    }

  private:
    void release() noexcept;

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0; // bytes for characters; the block holds one more for the zero
};

} // namespace platform
