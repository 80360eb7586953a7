#pragma once
// How much memory the program may still take before the system must refuse it or end the
// program: what the machine has free, within the limit of the control group it runs in.
#include <cstddef>

namespace skrivia::text {

// Bytes; the largest size_t where the system does not say.
std::size_t availableMemory();

// The most a load may read, within capacity, when copiesHeld copies of the text live at once at
// its peak: a share of the memory free, less some room to spare. A text too large for that is
// refused before it is read, never left to the system's out-of-memory killer.
std::size_t largestLoad(std::size_t capacity, std::size_t copiesHeld);

} // namespace skrivia::text
