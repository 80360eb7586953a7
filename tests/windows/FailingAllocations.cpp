/*
 * Replaces the global allocation functions so that every plain, array and nothrow new goes to
 * malloc and every delete goes to free, all checking one shared flag. Constructing a
 * FailingAllocations sets the flag, and destroying it clears it. While the flag is set, throwing
 * forms raise std::bad_alloc and nothrow forms return null. A zero-size request asks malloc for
 * one byte.
 */
#include "FailingAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Not counted: when guards nest, the inner guard's destructor clears it while the outer guard
// still lives.
std::atomic<bool> failing{false};

void* allocate(std::size_t size)
{
    if (failing.load())
        throw std::bad_alloc();
    if (void* memory = std::malloc(size > 0 ? size : 1))
        return memory;
    throw std::bad_alloc();
}

} // namespace

FailingAllocations::FailingAllocations()
{
    failing = true;
}

FailingAllocations::~FailingAllocations()
{
    failing = false;
}

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return failing.load() ? nullptr : std::malloc(size > 0 ? size : 1);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return failing.load() ? nullptr : std::malloc(size > 0 ? size : 1);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

// Sized deletes ignore the size, because free needs none.
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
