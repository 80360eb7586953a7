#include "MemoryRoom.h"

#include "AvailableMemory.h"
#include "Error.h"
#include "LoadCost.h"

namespace skrivia::text {

void checkRoomFor(std::size_t bytes)
{
    if (bytes >= weighedFrom && bytes > loadRoom(availableMemory()))
        exceedsCapacity();
}

} // namespace skrivia::text
