/*
 * Refuses a copy of bytes from weighedFrom up that exceeds the available memory less a fixed
 * reserve, by raising the capacity error.
 */
#include "MemoryRoom.h"

#include "AvailableMemory.h"
#include "Error.h"

namespace skrivia::text {

namespace {

// Kept back for the rest of the program: with 100 MB available, a load may take 36 MB.
constexpr std::size_t spare = std::size_t(64) << 20;

} // namespace

std::size_t loadRoom(std::size_t available)
{
    // At or below the reserve nothing may be taken, so the subtraction never wraps around.
    return available > spare ? available - spare : 0;
}

void checkRoomFor(std::size_t bytes)
{
    if (bytes >= weighedFrom && bytes > loadRoom(availableMemory()))
        exceedsCapacity();
}

} // namespace skrivia::text
