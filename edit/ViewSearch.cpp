#include "ViewSearch.h"

#include <algorithm>
#include <string>

namespace skrivia::edit {
namespace {

// The 0-based offset of the first occurrence in one contiguous piece.
std::optional<std::size_t> findInPiece(std::string_view piece, std::string_view needle, text::CaseMode mode)
{
    if (const std::size_t position = text::findFirst(piece, needle, mode))
        return position - 1;
    return std::nullopt;
}

} // namespace

std::optional<ByteOffset> findFirst(TextView text, std::string_view needle, text::CaseMode mode,
                                    ByteOffset from)
{
    if (needle.empty() || from >= text.end())
        return std::nullopt;
    const std::size_t reach = needle.size() - 1;
    for (ByteOffset at = from; at < text.end();) {
        const std::string_view piece = text.contiguous(at, text.end());
        if (const auto found = findInPiece(piece, needle, mode))
            return at + *found;
        const ByteOffset end = at + piece.size();
        if (end == text.end())
            break;
        // Only a match that crosses the seam is left before the next piece: it starts in the
        // last needle.size() - 1 bytes before the seam (of this piece or, short ones, of the
        // pieces before) and ends after it. A match that crosses an earlier seam was sought
        // at that one.
        if (reach > 0) {
            const ByteOffset seamFrom = std::max(from, end - std::min(end.index(), reach));
            const std::string seam = text.copy(seamFrom, std::min(text.end(), end + reach));
            if (const auto found = findInPiece(seam, needle, mode))
                return seamFrom + *found;
        }
        at = end;
    }
    return std::nullopt;
}

} // namespace skrivia::edit
