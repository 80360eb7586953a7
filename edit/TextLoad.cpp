#include "TextLoad.h"

#include "Document.h"
#include "LoadCost.h"
#include "text/AvailableMemory.h"
#include "text/Error.h"
#include "text/LineBreaks.h"
#include "text/MemoryRoom.h"
#include "text/TextFile.h"

#include <functional>
#include <utility>

namespace skrivia::edit {
namespace {

// Where the read counted its breaks, a text with lone ones is converted without a scan first;
// the conversion grows the block the bytes were read into and moves them on where they lie.
// While the breaks are converted and the line starts found, progress hears again that the read
// is done.
void makeCrLfOnly(LoadedText& loaded, std::size_t capacity, text::Progress* progress)
{
    text::LoadedBytes& file = loaded.bytes;
    const auto between = [&] { progress->moved(file.size, file.size); };
    const std::function<void()> scanning = progress ? std::function<void()>(between) : nullptr;
    std::size_t lone = file.shapeCounted ? file.shape.loneBreaks : 0;
    if (lone == 0) {
        loaded.lines = scanLineStarts(file.text(), scanning);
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
        loaded.bytes =
            text::loadTextFile(path, limit, &Document::spareFor, text::sourceIdleLimit, progress);
        if (loaded.bytes.exceedsLimit || loaded.bytes.size > capacity)
            text::exceedsCapacity();
        makeCrLfOnly(loaded, capacity, progress);
    });
    return loaded;
}

} // namespace skrivia::edit
