// The load, the same on every platform: the size refusal, the sampled shape, the idle limit
// for a source without a size, and the read into the block the document keeps.
#include "TextFile.h"

#include "FileErrors.h"
#include "FilePrimitives.h"
#include "FileTransfer.h"

#include <functional>
#include <optional>
#include <utility>

namespace skrivia::text {
namespace {

using file_errors::cannotOpen;

constexpr std::size_t firstReadSize = 64 * 1024;

// A file's breaks from a few samples spread over it.
TextShape sampledShape(platform::File& file, std::size_t size)
{
    return estimatedShape(size, [&file](std::size_t offset, char* into, std::size_t count) {
        return platform::readAt(file, offset, into, count);
    });
}

} // namespace

LoadedBytes loadTextFile(const std::filesystem::path& path, const LoadLimit& sizedLimit,
                         FrontRoom frontRoom, std::chrono::milliseconds idleLimit,
                         Progress* progress, ReadFollower* follower)
{
    std::optional<platform::Source> source = platform::openForReading(path);
    if (!source)
        cannotOpen(path);
    platform::File& file = source->file;
    const std::optional<std::uint64_t> size = source->size;
    const LoadLimit limit = size ? sizedLimit : sizedLimit.forSourceWithoutSize();
    // Its size, or the breaks its samples promise, say already that it cannot be held: refused
    // before a byte is read.
    if (size && *size > limit.bytes())
        return LoadedBytes{MemoryBlock(), 0, 0, true, {}};
    if (size && limit.asksShape()) {
        if (!limit.fits(sampledShape(file, static_cast<std::size_t>(*size))))
            return LoadedBytes{MemoryBlock(), 0, 0, true, {}};
        if (!platform::rewind(file))
            cannotOpen(path);
    }
    // One byte past the size, so that a file of known size ends with a read that finds the end.
    const std::size_t sizeHint = size ? static_cast<std::size_t>(*size) + 1 : 0;
    const std::size_t front = frontRoom(size ? static_cast<std::size_t>(*size) : 0);
    // A source without a size may keep us waiting, so each wait is bounded. Without blocking, a
    // FIFO that has never had a writer reads as its end at once; a wait would wait for a writer
    // that may never come.
    if (!size && !platform::stopBlocking(file))
        cannotOpen(path);
    const auto idle = size ? std::nullopt : std::optional(idleLimit);
    ReadTarget bytes(limit, front, sizeHint > 0 ? sizeHint : firstReadSize, sizeHint > 0, follower);
    const auto report = [&] { progress->moved(bytes.size(), size); };
    const std::function<void()> whileWaiting = progress ? std::function<void()>(report) : nullptr;
    while (const std::size_t wanted = bytes.nextRead(progress ? progressPiece : maxTransfer)) {
        const std::optional<std::size_t> got =
            readSomeWithin(file, bytes.end(), wanted, idle, whileWaiting);
        if (!got)
            cannotOpen(path);
        if (*got == 0 || !bytes.filled(*got))
            break;
        if (progress)
            report();
    }
    return bytes.take(whileWaiting);
}

} // namespace skrivia::text
