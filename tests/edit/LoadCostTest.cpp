// What a load into the document holds at its peak, as the model of edit/LoadCost.h counts it
// with the document's own gap and line index, against what loads were measured to hold.
#include "edit/LoadCost.h"

#include "text/MemoryBlock.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

using skrivia::edit::loadPeak;
using skrivia::text::TextShape;

// For 100 MB files, the model must rank the shapes as the measured peaks do, never fall below
// what a load into the edit area was measured to hold above the program's own memory (VmHWM,
// on Linux), and stay within half as much again. Where a block cannot grow by moving its pages,
// the conversion holds a copy of the file beside its own bytes as well.
TEST(LoadPeak, CountsTheIndexAndTheConversion)
{
    constexpr std::size_t MB = 1'000'000;
    const struct {
        const char* name;
        TextShape shape;
        std::size_t measuredMB; // above the empty program
    } cases[] = {
        {"82-byte lines", {100 * MB, 100 * MB / 84, 0}, 102},
        {"\"ab\" CR LF lines", {100 * MB, 100 * MB / 4, 0}, 104},
        {"nothing but CR LF", {100 * MB, 100 * MB / 2, 0}, 110},
        {"\"ab\" LF lines", {100 * MB, 0, 100 * MB / 3}, 136},
        {"nothing but LF", {100 * MB, 0, 100 * MB}, 212},
    };
    std::size_t previous = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t peak = loadPeak(c.shape);
        const bool copied =
            c.shape.loneBreaks > 0 && !skrivia::text::MemoryBlock::growsWithoutCopy(c.shape.bytes);
        EXPECT_GE(peak, c.measuredMB * MB);
        EXPECT_LE(peak, c.measuredMB * MB * 3 / 2 + (copied ? c.shape.bytes : 0));
        EXPECT_GT(peak, previous); // the order of the table
        previous = peak;
    }
    const TextShape huge{std::size_t(-1) - 1, std::size_t(-1) / 4, std::size_t(-1) / 4};
    EXPECT_EQ(loadPeak(huge), std::size_t(-1)); // stops at the largest, never wraps
}

} // namespace
