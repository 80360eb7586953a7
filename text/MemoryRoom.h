#pragma once
// Whether a copy the program is about to make fits the memory, weighed as a load weighs its
// text: against the memory available (AvailableMemory.h), less the room the rest of the program
// keeps (loadRoom). A copy the system cannot give is refused with the error box
// rather than left to the kernel, which in a memory group ends the program instead of failing
// the allocation.
#include <cstddef>

namespace skrivia::text {

// Below this a copy is not weighed: any machine has the room, and a keystroke reads no
// system file.
inline constexpr std::size_t weighedFrom = std::size_t(1) << 20;

// What a load or a copy may take of the memory available: all of it but room for the rest of
// the program to go on.
std::size_t loadRoom(std::size_t available);

// Raises "Text exceeds memo capacity" when bytes more would not fit.
void checkRoomFor(std::size_t bytes);

} // namespace skrivia::text
