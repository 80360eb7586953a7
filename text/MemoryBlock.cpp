#include "MemoryBlock.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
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

#if defined(__linux__)
namespace {

// From here on the allocator maps a block of its own anyway; mapping it ourselves lets it grow.
constexpr std::size_t mappedFrom = std::size_t(32) << 20;

std::size_t mappedLength(std::size_t bytes)
{
    return roundedUp(bytes, hugePage);
}

// Pages of our own, on a huge page's boundary: mapped with a huge page to spare, whose parts
// before the boundary and after the end go back.
char* mapAligned(std::size_t bytes)
{
    if (bytes > static_cast<std::size_t>(-1) - 2 * hugePage)
        throw std::bad_alloc();
    const std::size_t length = mappedLength(bytes);
    void* mapped = ::mmap(nullptr, length + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    char* const start = static_cast<char*>(mapped);
    const std::size_t lead = roundedUp(reinterpret_cast<std::uintptr_t>(start), hugePage) -
                             reinterpret_cast<std::uintptr_t>(start);
    if (lead > 0)
        ::munmap(start, lead);
    if (hugePage - lead > 0)
        ::munmap(start + lead + length, hugePage - lead);
    ::madvise(start + lead, length, MADV_HUGEPAGE);
    return start + lead;
}

} // namespace
#endif

MemoryBlock::MemoryBlock(std::size_t bytes) : size_(bytes)
{
#if defined(__linux__)
    if (bytes >= mappedFrom) {
        data_ = mapAligned(bytes);
        mapped_ = true;
        return;
    }
#endif
    data_ = allocateLarge(bytes);
}

MemoryBlock::MemoryBlock(MemoryBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false))
{
}

MemoryBlock& MemoryBlock::operator=(MemoryBlock&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

MemoryBlock::~MemoryBlock()
{
    release();
}

void MemoryBlock::release() noexcept
{
#if defined(__linux__)
    if (mapped_) {
        ::munmap(data_, mappedLength(size_));
        return;
    }
#endif
    releaseLarge(data_);
}

bool MemoryBlock::growsWithoutCopy([[maybe_unused]] std::size_t bytes)
{
#if defined(__linux__)
    return bytes >= mappedFrom;
#else
    return false;
#endif
}

void MemoryBlock::grow(std::size_t bytes)
{
    if (bytes <= size_)
        return;
#if defined(__linux__)
    if (mapped_) {
        if (bytes > static_cast<std::size_t>(-1) - hugePage)
            throw std::bad_alloc();
        void* moved = ::mremap(data_, mappedLength(size_), mappedLength(bytes), MREMAP_MAYMOVE);
        if (moved == MAP_FAILED)
            throw std::bad_alloc();
        data_ = static_cast<char*>(moved);
        size_ = bytes;
        ::madvise(data_, mappedLength(bytes), MADV_HUGEPAGE);
        return;
    }
#endif
    MemoryBlock larger(bytes);
    if (size_ > 0)
        std::memcpy(larger.data(), data_, size_);
    *this = std::move(larger);
}

} // namespace skrivia::text
