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
    if (needle.empty() || from >= text.size())
        return std::nullopt;
    const std::string_view first = text.first();
    if (from < first.size()) {
        if (const auto found = findInPiece(first.substr(from), needle, mode))
            return from + *found;
        // Only a match that crosses the seam is left before the second piece: it starts in
        // the last needle.size() - 1 bytes of the first piece and ends in the second.
        const std::size_t reach = needle.size() - 1;
        const ByteOffset seamFrom = std::max(from, first.size() - std::min(first.size(), reach));
        const std::string seam = text.copy(seamFrom, std::min(text.size(), first.size() + reach));
        if (const auto found = findInPiece(seam, needle, mode))
            return seamFrom + *found;
        from = first.size();
    }
    if (const auto found = findInPiece(text.second().substr(from - first.size()), needle, mode))
        return from + *found;
    return std::nullopt;
}

} // namespace skrivia::edit
