#pragma once
// Moving bytes between the document and a file, bounded by the idle limit: a FIFO, pipe or
// device that sends or takes nothing for that long ends the transfer instead of freezing the
// window for ever. The limit starts again with every byte moved. A plain file's transfer is
// not bounded so: see readTextFile. With a Progress, the bytes move in pieces, and a wait is
// cut into short ones, so that it hears how far the transfer has come a few times a second.
#include "BytePieces.h"
#include "FilePrimitives.h"
#include "Progress.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace skrivia::text {

// Large enough for few system calls, small enough that one call never meets a kernel's cap on
// the count of a single read or write, nor a DWORD's.
inline constexpr std::size_t maxTransfer = std::size_t{1} << 30;
// How long one wait for a slow source or target lasts at the most before the progress hears.
inline constexpr std::chrono::milliseconds progressWait{40};

// The time a wait of this length will have lasted: never past the clock's end.
platform::Deadline deadlineAfter(std::chrono::milliseconds wait);

// Reads at most count bytes, 0 at the end; nothing on an error, or when the source has sent
// nothing for the whole idle limit. Without a limit, a read that would wait is an error.
// whileWaiting, where given, runs between short waits, and may raise to end the wait.
std::optional<std::size_t> readSomeWithin(platform::File& file, char* into, std::size_t count,
                                          std::optional<std::chrono::milliseconds> idleLimit,
                                          const std::function<void()>& whileWaiting = {});

// Writes every byte of the pieces in order; false on a write error, or once the target has
// taken nothing for the whole idle limit. progress, where given, hears of the bytes written so
// far out of all.
bool writeAll(platform::File& file, BytePieces bytes,
              std::optional<std::chrono::milliseconds> idleLimit, Progress* progress = nullptr);

// Syncs what was written to the disk. With a Progress, the sync runs aside and the progress
// hears meanwhile that all of total is written, so the window answers while the disk catches up.
bool syncAnswering(platform::File& file, std::uint64_t total, Progress* progress);

} // namespace skrivia::text
