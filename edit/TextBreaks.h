#pragma once
// The one scan for line breaks (text/BreakScan.h) over the document's text where it lies, piece
// by piece: a CR LF split by a seam between pieces is still one break.
#include "Positions.h"
#include "TextView.h"
#include "text/BreakScan.h"

#include <string_view>

namespace skrivia::edit {

// Calls visit(base, masks) for each block of text[from, to), base a text offset, until visit
// returns false; gives whether it went to the end. The bytes either side of the range count as
// its neighbours.
template <typename Visit>
bool forEachBreakBlock(const TextView& text, ByteOffset from, ByteOffset to, Visit visit)
{
    char before = from > ByteOffset() ? char(text[from - 1]) : '\0';
    for (ByteOffset at = from; at < to;) {
        const std::string_view piece = text.contiguous(at, to);
        const ByteOffset end = at + piece.size();
        const char after = end < text.end() ? char(text[end]) : '\0';
        const bool whole = text::forEachBreakBlock(
            piece, before, after, [&](std::size_t base, const text::BreakMasks& masks) {
                return visit(at + base, masks);
            });
        if (!whole)
            return false;
        before = piece.back();
        at = end;
    }
    return true;
}

// Calls found(start) for each line start in (from, to]: the offset after each CR LF whose LF
// lies in [from, to).
template <typename Found>
void forEachLineStart(const TextView& text, ByteOffset from, ByteOffset to, Found found)
{
    forEachBreakBlock(text, from, to, [&](ByteOffset base, const text::BreakMasks& masks) {
        text::forEachBit(masks.crLf, base.index(),
                         [&](std::size_t lf) { found(ByteOffset(lf + 1)); });
        return true;
    });
}

} // namespace skrivia::edit
