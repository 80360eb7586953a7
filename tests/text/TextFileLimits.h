#pragma once
// Load limits for the tests of the read: no limit to speak of, and one that takes what the cost
// model says fits in a room, as the edit area builds it.
#include "text/LoadCost.h"
#include "text/LoadLimit.h"

#include <algorithm>
#include <cstddef>

namespace skrivia::text::testing {

inline constexpr std::size_t noLimit = std::size_t{1} << 30;
inline constexpr std::size_t MB = std::size_t(1) << 20;

// The edit area's gap and line index, as the cost model is given them: a 64th of the text,
// and 16 bytes for a block of lines that fills 1 KB or 128 lines.
inline std::size_t gapBytes(std::size_t bytes)
{
    return bytes / 64;
}

inline std::size_t indexBytes(std::size_t bytes, std::size_t lineStarts)
{
    return 16 * (std::min(lineStarts, lineStarts / 128 + bytes / 1024) + 1);
}

// A limit that takes what the cost model says fits in room bytes, as the edit area builds it,
// and remembers the largest shape it was asked about.
struct ShapeLimit {
    std::size_t room;
    TextShape largest{};

    LoadLimit limit()
    {
        return LoadLimit(noLimit, [this](const TextShape& shape) {
            largest.bytes = std::max(largest.bytes, shape.bytes);
            largest.loneBreaks = std::max(largest.loneBreaks, shape.loneBreaks);
            return editorLoadPeak(shape, 0, &gapBytes, &indexBytes) <= room;
        });
    }
};

inline std::size_t noRoom(std::size_t)
{
    return 0;
}

} // namespace skrivia::text::testing
