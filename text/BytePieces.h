#pragma once
// A text to be written in the pieces it lies in (the document's blocks), in order: the save
// writes them one after the other, with no copy that joins them.
#include <cstddef>
#include <span>
#include <string_view>

namespace skrivia::text {

using BytePieces = std::span<const std::string_view>;

inline std::size_t sizeOf(BytePieces pieces)
{
    std::size_t size = 0;
    for (const std::string_view piece : pieces)
        size += piece.size();
    return size;
}

} // namespace skrivia::text
