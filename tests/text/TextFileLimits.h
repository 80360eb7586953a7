#pragma once
// Load limits for the tests of the read: no limit to speak of, and one that takes what a simple
// model of a holder of the text says fits in a room.
#include "text/LoadLimit.h"

#include <algorithm>
#include <cstddef>

namespace skrivia::text::testing {

inline constexpr std::size_t noLimit = std::size_t{1} << 30;
inline constexpr std::size_t MB = std::size_t(1) << 20;

// What a holder of the text would need for it, as the read is told: the text with every break
// made CR LF, two bytes of index a line, and a megabyte of its own beside them. The edit area's
// own model (edit/LoadCost.h) counts its phases; the read needs only one that grows with the
// bytes and the breaks.
inline std::size_t heldBytes(const TextShape& shape)
{
    return shape.bytes + shape.loneBreaks + 2 * (shape.crLfBreaks + shape.loneBreaks) + MB;
}

// A limit that takes what heldBytes says fits in room bytes, and remembers the largest shape it
// was asked about.
struct ShapeLimit {
    std::size_t room;
    TextShape largest{};

    LoadLimit limit()
    {
        return LoadLimit(noLimit, [this](const TextShape& shape) {
            largest.bytes = std::max(largest.bytes, shape.bytes);
            largest.loneBreaks = std::max(largest.loneBreaks, shape.loneBreaks);
            return heldBytes(shape) <= room;
        });
    }
};

inline std::size_t noRoom(std::size_t)
{
    return 0;
}

} // namespace skrivia::text::testing
