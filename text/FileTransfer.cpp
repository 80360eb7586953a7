#include "FileTransfer.h"

#include "DoneAside.h"

#include <algorithm>

namespace skrivia::text {
namespace {

using platform::Deadline;
using platform::Transfer;

// Waits as await does, until the deadline, in waits of progressWait between which
// whileWaiting runs.
template <typename Await>
bool awaitAnswering(Await await, Deadline deadline, const std::function<void()>& whileWaiting)
{
    if (!whileWaiting)
        return await(deadline);
    for (;;) {
        const Deadline slice = std::min(deadline, deadlineAfter(progressWait));
        if (await(slice))
            return true;
        if (slice >= deadline)
            return false;
        whileWaiting();
    }
}

} // namespace

platform::Deadline deadlineAfter(std::chrono::milliseconds wait)
{
    const auto now = std::chrono::steady_clock::now();
    const auto room =
        std::chrono::duration_cast<std::chrono::milliseconds>(platform::Deadline::max() - now);
    return wait >= room ? platform::Deadline::max() : now + wait;
}

std::optional<std::size_t> readSomeWithin(platform::File& file, char* into, std::size_t count,
                                          std::optional<std::chrono::milliseconds> idleLimit,
                                          const std::function<void()>& whileWaiting)
{
    const auto input = [&file](Deadline deadline) { return platform::awaitInput(file, deadline); };
    for (;;) {
        const Transfer got = platform::readSome(file, into, count);
        if (got.outcome == Transfer::Outcome::moved)
            return got.count;
        if (got.outcome == Transfer::Outcome::failed || !idleLimit ||
            !awaitAnswering(input, deadlineAfter(*idleLimit), whileWaiting))
            return std::nullopt;
    }
}

bool writeAll(platform::File& file, std::string_view bytes,
              std::optional<std::chrono::milliseconds> idleLimit, Progress* progress)
{
    const std::size_t total = bytes.size();
    const std::size_t piece = progress ? progressPiece : maxTransfer;
    const auto room = [&file](Deadline deadline) { return platform::awaitRoom(file, deadline); };
    const auto report = [&] {
        if (progress)
            progress->moved(total - bytes.size(), total);
    };
    const std::function<void()> whileWaiting = progress ? std::function<void()>(report) : nullptr;
    auto deadline = idleLimit ? deadlineAfter(*idleLimit) : platform::Deadline::max();
    while (!bytes.empty()) {
        const Transfer put = platform::writeSome(file, bytes.data(), std::min(bytes.size(), piece));
        if (put.outcome == Transfer::Outcome::wouldWait && idleLimit &&
            awaitAnswering(room, deadline, whileWaiting))
            continue;
        // No progress and no error: the device takes no more.
        if (put.outcome != Transfer::Outcome::moved || put.count == 0)
            return false;
        bytes.remove_prefix(put.count);
        if (idleLimit)
            deadline = deadlineAfter(*idleLimit);
        report();
    }
    return true;
}

bool syncAnswering(platform::File& file, std::uint64_t total, Progress* progress)
{
    if (!progress)
        return platform::syncToDisk(file);
    return doneAside([&file] { return platform::syncToDisk(file); },
                     [progress, total] { progress->moved(total, total); }, progressWait);
}

} // namespace skrivia::text
