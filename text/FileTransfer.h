#pragma once
// Moving bytes between the document and a file, bounded by the idle limit: a FIFO, pipe or
// device that sends or takes nothing for that long ends the transfer instead of freezing the
// window for ever. The limit starts again with every byte moved. A plain file's transfer is
// not bounded so: see readTextFile.
#include "FilePrimitives.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

namespace skrivia::text {

// Large enough for few system calls, small enough that one call never meets a kernel's cap on
// the count of a single read or write, nor a DWORD's.
inline constexpr std::size_t maxTransfer = std::size_t{1} << 30;

// The time a wait of this length will have lasted: never past the clock's end.
platform::Deadline deadlineAfter(std::chrono::milliseconds wait);

// Reads at most count bytes, 0 at the end; nothing on an error, or when the source has sent
// nothing for the whole idle limit. Without a limit, a read that would wait is an error.
std::optional<std::size_t> readSomeWithin(platform::File& file, char* into, std::size_t count,
                                          std::optional<std::chrono::milliseconds> idleLimit);

// Writes every byte; false on a write error, or once the target has taken nothing for the
// whole idle limit.
bool writeAll(platform::File& file, std::string_view bytes,
              std::optional<std::chrono::milliseconds> idleLimit);

} // namespace skrivia::text
