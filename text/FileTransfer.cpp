/*
 * Moves bytes between memory and a file under an idle limit. Each read or write is retried until
 * bytes move, the call fails, or a wait for input or room runs out. When a callback is given, that
 * wait is cut into slices of at most progressWait, with the callback run between them. writeAll
 * renews its deadline after every write that moved bytes and caps each write at progressPiece when
 * there is a progress. syncAnswering hands the disk sync to doneAside together with a progress
 * call.
 */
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
        // The slice ends at the sooner of the overall deadline and progressWait from now: a
        // deadline 100 ms away gives waits of 40, 40 and then 20 ms.
        const Deadline slice = std::min(deadline, deadlineAfter(progressWait));
        if (await(slice))
            return true;
        // A slice that reached the overall deadline means the await failed for the whole wait, so
        // the callback does not run again.
        if (slice >= deadline)
            return false;
        whileWaiting();
    }
}

} // namespace

platform::Deadline deadlineAfter(std::chrono::milliseconds wait)
{
    const auto now = std::chrono::steady_clock::now();
    // Subtracting in the clock's own units keeps now + wait from overflowing; any wait at least
    // this large gives Deadline::max().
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
        // A read that would wait loops back here after input is awaited, so the call ends only on
        // moved bytes, a failure, or a wait that ran out.
        const Transfer got = platform::readSome(file, into, count);
        if (got.outcome == Transfer::Outcome::moved)
            return got.count;
        if (got.outcome == Transfer::Outcome::failed || !idleLimit ||
            !awaitAnswering(input, deadlineAfter(*idleLimit), whileWaiting))
            return std::nullopt;
    }
}

bool writeAll(platform::File& file, BytePieces bytes,
              std::optional<std::chrono::milliseconds> idleLimit, Progress* progress)
{
    const std::size_t total = sizeOf(bytes);
    std::size_t done = 0;
    std::size_t reported = 0;
    // With a progress, no single write exceeds progressPiece, so the progress hears between
    // writes; without one, maxTransfer caps the call.
    const std::size_t most = progress ? progressPiece : maxTransfer;
    const auto room = [&file](Deadline deadline) { return platform::awaitRoom(file, deadline); };
    const auto report = [&] {
        if (progress)
            progress->moved(done, total);
    };
    const std::function<void()> whileWaiting = progress ? std::function<void()>(report) : nullptr;
    auto deadline = idleLimit ? deadlineAfter(*idleLimit) : platform::Deadline::max();
    for (std::string_view piece : bytes) {
        while (!piece.empty()) {
            const Transfer put =
                platform::writeSome(file, piece.data(), std::min(piece.size(), most));
            // Without an idle limit, or when the await runs out, a write that would wait falls
            // through to the failure return below.
            if (put.outcome == Transfer::Outcome::wouldWait && idleLimit &&
                awaitAnswering(room, deadline, whileWaiting))
                continue;
            // No progress and no error: the device takes no more.
            if (put.outcome != Transfer::Outcome::moved || put.count == 0)
                return false;
            piece.remove_prefix(put.count);
            done += put.count;
            // The deadline counts idle time only: it restarts here after every write that moved
            // bytes.
            if (idleLimit)
                deadline = deadlineAfter(*idleLimit);
            // Many short pieces are heard of together, as one long piece would be.
            if (done - reported >= most || done == total) {
                reported = done;
                report();
            }
        }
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
