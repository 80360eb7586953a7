#pragma once
// The one scan for line breaks: a stretch of bytes taken sixty-four at a time, each block given
// as two masks, the LFs that end a CR LF and the CRs and LFs that stand alone. The load, typed
// and pasted text, the document's edits and its line index all find their breaks through it.
#include "BreakBits.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace skrivia::text {

struct BreakMasks {
    std::uint64_t crLf = 0; // bit i: byte i is the LF of a CR LF, so a line starts after it
    std::uint64_t lone =
        0; // bit i: byte i is a CR without an LF after it or an LF without a CR before
};

// The masks of 64 bytes, given whether the byte before them is a CR and the byte after an LF.
inline BreakMasks breakMasksOf(const char* block, bool crBefore, bool lfAfter)
{
    const BreakBits bits = breakBitsOf(block);
    const std::uint64_t crPrevious = (bits.cr << 1) | std::uint64_t(crBefore);
    const std::uint64_t lfNext = (bits.lf >> 1) | (std::uint64_t(lfAfter) << 63);
    return {bits.lf & crPrevious, (bits.lf & ~crPrevious) | (bits.cr & ~lfNext)};
}

// Calls visit(base, masks) for each block of the bytes in order, bit i of the masks standing for
// bytes[base + i], until visit returns false; gives whether it went to the end. before and after
// are the bytes just outside the stretch (any other byte where there is none): a CR LF that
// straddles its edge is found on the side of its LF. The last block is padded with NULs, which
// are neither CR nor LF.
template <typename Visit>
bool forEachBreakBlock(std::string_view bytes, char before, char after, Visit visit)
{
    std::size_t base = 0;
    bool crBefore = before == '\r';
    for (; bytes.size() - base > 64; base += 64) {
        const char* const block = bytes.data() + base;
        if (!visit(base, breakMasksOf(block, crBefore, block[64] == '\n')))
            return false;
        crBefore = block[63] == '\r';
    }
    const std::size_t count = bytes.size() - base;
    if (count == 0)
        return true;
    char last[65] = {};
    bytes.copy(last, count, base);
    last[count] = after; // read as the byte after the last, its own bits masked off below
    BreakMasks masks = breakMasksOf(last, crBefore, count == 64 && after == '\n');
    const std::uint64_t kept = count == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << count) - 1;
    masks.crLf &= kept;
    masks.lone &= kept;
    return visit(base, masks);
}

// Calls found(offset) for each set bit of the mask, lowest first, with the offset of its byte.
template <typename Found> void forEachBit(std::uint64_t mask, std::size_t base, Found found)
{
    for (; mask != 0; mask &= mask - 1)
        found(base + std::size_t(std::countr_zero(mask)));
}

} // namespace skrivia::text
