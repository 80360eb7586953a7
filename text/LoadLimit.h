#pragma once
// What a load may take: at most a count of bytes, and, where the caller knows what a text costs
// it to hold, only a text whose shape it says fits. The reader asks before a byte of a file is
// read, with the file's size and sampled breaks, and again as the bytes come in, with the
// breaks counted so far: a source without a size is refused as soon as what it sent would not
// fit, rather than at the byte limit. A source without a size (a FIFO, a device such as
// /dev/zero) may have its own, smaller count: such a source may never end, and what it sends
// must leave the machine its memory.
#include "TextShape.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <utility>

namespace skrivia::text {

class LoadLimit {
public:
    using Fits = std::function<bool(const TextShape&)>;

    LoadLimit(std::size_t bytes) : bytes_(bytes), withoutSize_(bytes) {}
    LoadLimit(std::size_t bytes, Fits fits, std::size_t withoutSize = most)
        : bytes_(bytes), withoutSize_(std::min(bytes, withoutSize)), fits_(std::move(fits))
    {
    }

    std::size_t bytes() const { return bytes_; }
    // The same limit for a source that does not say its size.
    LoadLimit forSourceWithoutSize() const
    {
        LoadLimit limit = *this;
        limit.bytes_ = withoutSize_;
        return limit;
    }
    bool asksShape() const { return bool(fits_); }
    // A shape within the byte count that the caller has no objection to.
    bool fits(const TextShape& shape) const { return shape.bytes <= bytes_ && (!fits_ || fits_(shape)); }

private:
    static constexpr std::size_t most = std::numeric_limits<std::size_t>::max();

    std::size_t bytes_;
    std::size_t withoutSize_; // at most bytes_
    Fits fits_;
};

} // namespace skrivia::text
