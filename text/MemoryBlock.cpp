#include "MemoryBlock.h"

#include <cstdlib>
#include <new>
#include <utility>

#if defined(_WIN32)
#include <malloc.h>
#elif defined(__linux__)
#include <sys/mman.h>
#endif

namespace skrivia::text {

namespace {

constexpr std::size_t hugePage = std::size_t(2) << 20;
constexpr std::size_t smallAlignment = 64;

// From a megabyte on, a block is given whole huge pages: at most half of the last is spare.
bool large(std::size_t bytes)
{
    return bytes >= hugePage / 2;
}

std::size_t roundedUp(std::size_t bytes, std::size_t to)
{
    return (bytes + to - 1) / to * to;
}

} // namespace

char* allocateLarge(std::size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    const std::size_t alignment = large(bytes) ? hugePage : smallAlignment;
    if (bytes > static_cast<std::size_t>(-1) - alignment)
        throw std::bad_alloc();
#if defined(_WIN32)
    void* memory = ::_aligned_malloc(roundedUp(bytes, alignment), alignment);
#else
    void* memory = std::aligned_alloc(alignment, roundedUp(bytes, alignment));
#endif
    if (!memory)
        throw std::bad_alloc();
#if defined(__linux__)
    // Only advice: a kernel without huge pages for this memory serves it in small ones.
    if (large(bytes))
        ::madvise(memory, roundedUp(bytes, alignment), MADV_HUGEPAGE);
#endif
    return static_cast<char*>(memory);
}

void releaseLarge(char* memory) noexcept
{
#if defined(_WIN32)
    ::_aligned_free(memory);
#else
    std::free(memory);
#endif
}

MemoryBlock::MemoryBlock(std::size_t bytes) : data_(allocateLarge(bytes)), size_(bytes) {}

MemoryBlock::MemoryBlock(MemoryBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{
}

MemoryBlock& MemoryBlock::operator=(MemoryBlock&& other) noexcept
{
    if (this != &other) {
        releaseLarge(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

MemoryBlock::~MemoryBlock()
{
    releaseLarge(data_);
}

} // namespace skrivia::text
