#include "TextLoad.h"

#include "Document.h"
#include "LineScanFollower.h"
#include "LoadCost.h"
#include "text/AvailableMemory.h"
#include "text/Error.h"
#include "text/LineBreaks.h"
#include "text/MemoryRoom.h"
#include "text/TextFile.h"

#include <functional>
#include <optional>
#include <utility>

namespace skrivia::edit {
namespace {

// The line starts come from the scan that followed the read, where it did. Where the read
// counted its breaks, a text with lone ones is converted without a scan first;
// the conversion grows the block the bytes were read into and moves them on where they lie.
// While the breaks are converted and the line starts found, progress hears again that the read
// is done.
void makeCrLfOnly(LoadedText& loaded, std::size_t capacity, text::Progress* progress,
                  std::optional<LineStarts> followed)
{
    text::LoadedBytes& file = loaded.bytes;
    const auto between = [&] { progress->moved(file.size, file.size); };
    const std::function<void()> scanning = progress ? std::function<void()>(between) : nullptr;
    std::size_t lone = file.shapeCounted ? file.shape.loneBreaks : 0;
    if (lone == 0) {
        loaded.lines = followed ? std::move(*followed) : scanLineStarts(file.text(), scanning);
        lone = loaded.lines.loneBreaks;
        if (lone == 0)
            return;
        loaded.lines = LineStarts();
    }
    if (lone > capacity - file.size)
        text::exceedsCapacity();
    file.block.grow(file.front + file.size + lone);
    text::convertLineBreaksInPlace(file.block.data() + file.front, file.size, lone, scanning);
    file.size += lone;
    loaded.lines = scanLineStarts(file.text(), scanning);
}

} // namespace

LoadedText loadText(const std::filesystem::path& path, std::size_t capacity,
                    text::Progress* progress)
{
    const std::size_t available = text::availableMemory();
    const std::size_t room = text::loadRoom(available);
    // A source that may never end is read to half of what is free at the most, and so ends
    // soon, leaving the machine the other half.
    const text::LoadLimit limit(
        capacity, [room](const text::TextShape& shape) { return loadPeak(shape) <= room; },
        available / 2);
    LoadedText loaded;
    text::refusingWhatMemoryCannotHold([&] {
        LineScanFollower follower;
        loaded.bytes = text::loadTextFile(path, limit, &Document::spareFor, text::sourceIdleLimit,
                                          progress, &follower);
        if (loaded.bytes.exceedsLimit || loaded.bytes.size > capacity)
            text::exceedsCapacity();
        makeCrLfOnly(loaded, capacity, progress, follower.take());
    });
    return loaded;
}

} // namespace skrivia::edit
