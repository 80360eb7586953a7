#pragma once
// What a load may take: at most a count of bytes, and, where the caller knows what a text costs
// it to hold, only a text whose shape it says fits. The reader asks before a byte of a file is
// read, with the file's size and sampled breaks, and again as the bytes come in, with the
// breaks counted so far: a source without a size is refused as soon as what it sent would not
// fit, rather than at the byte limit.
#include "TextShape.h"

#include <cstddef>
#include <functional>
#include <utility>

namespace skrivia::text {

class LoadLimit {
public:
    using Fits = std::function<bool(const TextShape&)>;

    LoadLimit(std::size_t bytes) : bytes_(bytes) {}
    LoadLimit(std::size_t bytes, Fits fits) : bytes_(bytes), fits_(std::move(fits)) {}

    std::size_t bytes() const { return bytes_; }
    bool asksShape() const { return bool(fits_); }
    // A shape within the byte count that the caller has no objection to.
    bool fits(const TextShape& shape) const { return shape.bytes <= bytes_ && (!fits_ || fits_(shape)); }

private:
    std::size_t bytes_;
    Fits fits_;
};

} // namespace skrivia::text
