#include "LoadCost.h"

#include "Document.h"
#include "LineIndex.h"
#include "text/MemoryBlock.h"

#include <algorithm>
#include <limits>

namespace skrivia::edit {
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

// The index of a text of this many bytes and breaks.
std::size_t indexFor(std::size_t bytes, std::size_t breaks)
{
    return LineIndex::bytesFor(bytes, plus(breaks, 1));
}

} // namespace

std::size_t loadPeak(const text::TextShape& shape)
{
    const std::size_t front = Document::spareFor(shape.bytes); // the room a load leaves in front
    const std::size_t file = plus(shape.bytes, front);
    // A text held with its index, found by a scan.
    const auto heldWithIndex = [](std::size_t text, std::size_t breaks) {
        return plus(text, scanPeak(indexFor(text, breaks)));
    };
    if (shape.loneBreaks == 0)
        return plus(heldWithIndex(file, shape.crLfBreaks), viewBytes);
    // A scan may find the lone breaks first, where the read did not count them; then the block
    // grows to the converted length and the bytes move on within it, and the converted text is
    // scanned for its index.
    const std::size_t converted = plus(plus(shape.bytes, shape.loneBreaks), front);
    const std::size_t scanned = heldWithIndex(file, shape.crLfBreaks);
    const std::size_t grown =
        text::MemoryBlock::growsWithoutCopy(converted) ? converted : plus(file, converted);
    const std::size_t breaks = plus(shape.crLfBreaks, shape.loneBreaks);
    return plus(std::max({scanned, grown, heldWithIndex(converted, breaks)}), viewBytes);
}

} // namespace skrivia::edit
