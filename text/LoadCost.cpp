#include "LoadCost.h"

#include "MemoryBlock.h"

#include <algorithm>
#include <limits>

namespace skrivia::text {
namespace {

constexpr std::size_t most = std::numeric_limits<std::size_t>::max();

// Sums and products that stop at the largest size_t: a sparse file may claim any size.
std::size_t plus(std::size_t a, std::size_t b)
{
    return a > most - b ? most : a + b;
}

std::size_t times(std::size_t count, std::size_t each)
{
    return each != 0 && count > most / each ? most : count * each;
}

// While a scan runs, its index may be held three times over: where the room the scan foresaw
// from the text's first bytes is too small, the old room beside the larger one it is copied
// into; and a large text's second half's blocks beside the first half's, joined after them.
std::size_t scanPeak(std::size_t index)
{
    return times(index, 3);
}

// The rows laid out for the first view and what painting it takes; a line's rows are laid out
// only as far as they are shown.
constexpr std::size_t viewBytes = std::size_t(1) << 20;

constexpr std::size_t spare = std::size_t(64) << 20;

} // namespace

std::size_t convertedLength(const TextShape& shape)
{
    return plus(shape.bytes, shape.loneBreaks);
}

std::size_t editorLoadPeak(const TextShape& shape, std::size_t documentLength, GapFor gapFor, IndexFor indexFor)
{
    const std::size_t gap = gapFor(shape.bytes);
    const std::size_t file = plus(shape.bytes, gap);
    // A text held with its index, found by a scan, and then beside the old text, which goes
    // into the undo step.
    const auto heldWithIndex = [&](std::size_t text, std::size_t breaks) {
        const std::size_t index = indexFor(text, plus(breaks, 1));
        return plus(text, std::max(scanPeak(index), plus(index, documentLength)));
    };
    if (shape.loneBreaks == 0)
        return plus(heldWithIndex(file, shape.crLfBreaks), viewBytes);
    // A scan may find the lone breaks first, where the read did not count them; then the block
    // grows to the converted length and the bytes move on within it, and the converted text is
    // scanned for its index.
    const std::size_t converted = plus(convertedLength(shape), gap);
    const std::size_t scanned = plus(file, scanPeak(indexFor(file, plus(shape.crLfBreaks, 1))));
    const std::size_t grown = MemoryBlock::growsWithoutCopy(converted) ? converted : plus(file, converted);
    const std::size_t breaks = plus(shape.crLfBreaks, shape.loneBreaks);
    return plus(std::max({scanned, grown, heldWithIndex(converted, breaks)}), viewBytes);
}

std::size_t loadRoom(std::size_t available)
{
    return available > spare ? available - spare : 0;
}

} // namespace skrivia::text
