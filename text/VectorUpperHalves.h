#pragma once
// The search scans the text sixteen bytes at a time with 128-bit instructions. Libraries in the
// process that are not ours may leave the upper halves of the processor's 256-bit registers in
// use; on some processors every such instruction then waits on those stale halves, and the scan
// over 100 MB runs at a quarter of its speed. The scan clears them first.
namespace skrivia::text {

// Clears the upper halves where the processor has them; elsewhere it does nothing.
void clearVectorUpperHalves() noexcept;

} // namespace skrivia::text
