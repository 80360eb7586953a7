#include "LineIndex.h"

#include <cassert>
#include <stdexcept>
#include <utility>

namespace skrivia::edit {

LineIndex::LineIndex()
{
    const ByteOffset first = 0;
    starts_.insert(0, first);
}

void LineIndex::reset(std::span<const ByteOffset> starts)
{
    assert(!starts.empty() && starts.front() == 0);
    starts_ = SplitVector<ByteOffset>();
    starts_.insert(0, starts);
    stepLine_ = 0;
    stepDelta_ = 0;
}

void LineIndex::adopt(SplitVector<ByteOffset> starts)
{
    assert(!starts.empty() && starts[0] == 0);
    starts_ = std::move(starts);
    stepLine_ = 0;
    stepDelta_ = 0;
}

ByteOffset LineIndex::startAt(LineNumber line) const
{
    return line > stepLine_ ? starts_[line] + stepDelta_ : starts_[line];
}

ByteOffset LineIndex::lineStart(LineNumber line) const
{
    assert(line < lineCount());
    return startAt(line);
}

LineNumber LineIndex::lineOf(ByteOffset offset) const
{
    // The first line that starts after offset, less one; line 0 starts at 0, at or before any.
    LineNumber low = 1;
    LineNumber high = lineCount();
    while (low < high) {
        const LineNumber middle = low + (high - low) / 2;
        if (startAt(middle) <= offset)
            low = middle + 1;
        else
            high = middle;
    }
    return low - 1;
}

// Applies the pending step to the lines between its old place and line, whichever way is
// shorter: towards line, or out to the last line so that no step remains.
void LineIndex::moveStepTo(LineNumber line)
{
    const LineNumber count = lineCount();
    if (stepDelta_ == 0 || stepLine_ + 1 >= count) {
        stepDelta_ = 0;
    } else if (line > stepLine_) {
        starts_.addToRange(stepLine_ + 1, std::min(line + 1, count), stepDelta_);
    } else if (line < stepLine_) {
        if (stepLine_ - line <= count - stepLine_) {
            starts_.addToRange(line + 1, stepLine_ + 1, ~stepDelta_ + 1);
        } else {
            starts_.addToRange(stepLine_ + 1, count, stepDelta_);
            stepDelta_ = 0;
        }
    }
    stepLine_ = line;
}

void LineIndex::shiftAfter(LineNumber line, std::size_t delta)
{
    moveStepTo(line);
    stepDelta_ += delta;
}

void LineIndex::remove(LineNumber first, std::size_t count)
{
    assert(first >= 1 && first + count <= lineCount());
    if (count == 0)
        return;
    moveStepTo(first - 1);
    starts_.erase(first, count);
}

void LineIndex::check() const
{
    if (!starts_.valid() || lineCount() == 0 || startAt(0) != 0)
        throw std::logic_error("line 0 must start at 0");
    for (LineNumber line = 1; line < lineCount(); ++line) {
        if (startAt(line) <= startAt(line - 1))
            throw std::logic_error("line starts must increase");
    }
}

} // namespace skrivia::edit
