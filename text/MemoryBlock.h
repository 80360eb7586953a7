#pragma once
// Raw memory for the large arrays: the document's buffer, a file being read into it, the row
// starts of a long line. It is not initialised, so that a fresh block costs nothing until it is
// written. A large block asks the system for huge pages where it has them: on some machines the
// fault of each 4 KB page of a fresh block costs more than the copy that fills it.
#include <cstddef>
#include <new>

namespace skrivia::text {

// The memory behind a block, for other owners: raise std::bad_alloc, release what they gave.
char* allocateLarge(std::size_t bytes);
void releaseLarge(char* memory) noexcept;

class MemoryBlock {
public:
    MemoryBlock() = default;
    // Raises std::bad_alloc when the memory cannot be had.
    explicit MemoryBlock(std::size_t bytes);
    MemoryBlock(MemoryBlock&& other) noexcept;
    MemoryBlock& operator=(MemoryBlock&& other) noexcept;
    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;
    ~MemoryBlock();

    char* data() const { return data_; }
    std::size_t size() const { return size_; }

    // Makes the block hold bytes, more than it does, with its bytes as they were. A block of
    // many megabytes grows where the system can move its pages rather than copy them (mremap
    // on Linux); data() may change. Raises std::bad_alloc and leaves the block as it was when
    // the memory cannot be had.
    void grow(std::size_t bytes);
    // Whether a block grown to this many bytes keeps its pages rather than copying them.
    static bool growsWithoutCopy(std::size_t bytes);

private:
    void release() noexcept;

    char* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false; // its own pages from the system, which can grow without a copy
};

// The same memory for a standard container whose elements may grow to megabytes, such as the
// row starts of a long line.
template <typename T> struct LargeAllocator {
    using value_type = T;

    LargeAllocator() = default;
    template <typename U> LargeAllocator(const LargeAllocator<U>&) noexcept {}

    T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_alloc();
        return reinterpret_cast<T*>(allocateLarge(count * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t) noexcept { releaseLarge(reinterpret_cast<char*>(memory)); }

    template <typename U> bool operator==(const LargeAllocator<U>&) const noexcept { return true; }
};

} // namespace skrivia::text
