#include "FileTransfer.h"

#include <algorithm>

namespace skrivia::text {

using platform::Transfer;

platform::Deadline deadlineAfter(std::chrono::milliseconds wait)
{
    const auto now = std::chrono::steady_clock::now();
    const auto room =
        std::chrono::duration_cast<std::chrono::milliseconds>(platform::Deadline::max() - now);
    return wait >= room ? platform::Deadline::max() : now + wait;
}

std::optional<std::size_t> readSomeWithin(platform::File& file, char* into, std::size_t count,
                                          std::optional<std::chrono::milliseconds> idleLimit)
{
    for (;;) {
        const Transfer got = platform::readSome(file, into, count);
        if (got.outcome == Transfer::Outcome::moved)
            return got.count;
        if (got.outcome == Transfer::Outcome::failed || !idleLimit ||
            !platform::awaitInput(file, deadlineAfter(*idleLimit)))
            return std::nullopt;
    }
}

bool writeAll(platform::File& file, std::string_view bytes,
              std::optional<std::chrono::milliseconds> idleLimit)
{
    auto deadline = idleLimit ? deadlineAfter(*idleLimit) : platform::Deadline::max();
    while (!bytes.empty()) {
        const Transfer put =
            platform::writeSome(file, bytes.data(), std::min(bytes.size(), maxTransfer));
        if (put.outcome == Transfer::Outcome::wouldWait && idleLimit &&
            platform::awaitRoom(file, deadline))
            continue;
        // No progress and no error: the device takes no more.
        if (put.outcome != Transfer::Outcome::moved || put.count == 0)
            return false;
        bytes.remove_prefix(put.count);
        if (idleLimit)
            deadline = deadlineAfter(*idleLimit);
    }
    return true;
}

} // namespace skrivia::text
