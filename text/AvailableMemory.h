#pragma once
// How much memory the program may still take before the system must refuse it or end the
// program: what the machine has free, within the limit of the control group it runs in.
#include <cstddef>

namespace skrivia::text {

// Bytes; the largest size_t where the system does not say.
std::size_t availableMemory();

} // namespace skrivia::text
