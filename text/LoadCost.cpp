#include "LoadCost.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace skrivia::text {
namespace {

constexpr std::size_t most = std::numeric_limits<std::size_t>::max();

// Sums and products that stop at the largest size_t: a sparse file may claim any size.
std::size_t plus(std::size_t a, std::size_t b)
{
    return a > most - b ? most : a + b;
}

std::size_t plus(std::initializer_list<std::size_t> terms)
{
    std::size_t sum = 0;
    for (const std::size_t term : terms)
        sum = plus(sum, term);
    return sum;
}

std::size_t times(std::size_t count, std::size_t each)
{
    return each != 0 && count > most / each ? most : count * each;
}

constexpr std::size_t startBytes = 8; // one line start in the index

// The line starts a scan keeps, one for each break and one for the first line.
std::size_t keptStarts(std::size_t breaks)
{
    return times(plus(breaks, 1), startBytes);
}

// While a scan runs, its index may be held twice: a large text's second half's starts beside
// the first half's room for them all, or, where the room the scan foresaw from the text's
// first bytes is too small, the old room beside the larger one it is copied into.
std::size_t scanPeak(std::size_t breaks)
{
    return times(keptStarts(breaks), 2);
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

std::size_t editorLoadPeak(const TextShape& shape, std::size_t documentLength, GapFor gapFor)
{
    const std::size_t file = plus(shape.bytes, gapFor(shape.bytes));
    if (shape.loneBreaks == 0) {
        // The bytes stay where they were read and their scan becomes the index.
        return plus({file, std::max(scanPeak(shape.crLfBreaks), plus(keptStarts(shape.crLfBreaks), documentLength)),
                     viewBytes});
    }
    const std::size_t converted = convertedLength(shape);
    const std::size_t breaks = plus(shape.crLfBreaks, shape.loneBreaks);
    const std::size_t conversion = plus(file, converted);
    // The converted text is scanned, then copied behind its gap, with the old text in the undo
    // step from before either.
    const std::size_t copied = plus(converted, gapFor(converted));
    const std::size_t takenIn =
        plus({documentLength, converted, std::max(scanPeak(breaks), plus(copied, keptStarts(breaks)))});
    return plus(std::max(conversion, takenIn), viewBytes);
}

std::size_t loadRoom(std::size_t available)
{
    return available > spare ? available - spare : 0;
}

} // namespace skrivia::text
