#pragma once
// The offsets at which the document's lines start, kept up to date with each edit. An edit
// shifts every later line start by the same amount; rather than touch them all, the shift is
// kept as one pending step after a given line and applied lazily, only across the lines that
// lie between one edit and the next. Typing in one place thus costs nothing per line.
#include "Positions.h"
#include "SplitVector.h"

#include <cstddef>
#include <span>

namespace skrivia::edit {

class LineIndex {
public:
    LineIndex();

    // Starts with the given line starts; the first must be 0.
    void reset(std::span<const ByteOffset> starts);
    // The same, taking them over as they are.
    void adopt(SplitVector<ByteOffset> starts);

    LineNumber lineCount() const { return starts_.size(); }

    // Strict: line must be below lineCount().
    ByteOffset lineStart(LineNumber line) const;

    // The line holding offset: the last one that starts at or before it.
    LineNumber lineOf(ByteOffset offset) const;

    // Shifts the starts of the lines after line by delta (modulo the size type, so a
    // negative shift is a delta of its two's complement).
    void shiftAfter(LineNumber line, std::size_t delta);

    // Makes room for count more line starts, so that inserting them raises nothing.
    void reserve(std::size_t count) { starts_.reserve(count); }

    // Inserts count new line starts as the lines after line: fill writes them, in increasing
    // order, into the span it is given. Allocates only beyond what was reserved.
    template <typename Fill> void insertAfter(LineNumber line, std::size_t count, Fill fill)
    {
        if (count == 0)
            return;
        moveStepTo(line);
        const std::span<ByteOffset> room = starts_.insertSpace(line + 1, count);
        fill(room);
        // Held raw: the lines after stepLine_ are stored less the pending step.
        for (ByteOffset& start : room)
            start -= stepDelta_;
    }

    // Removes count lines from first on; first is never 0, the line every document has.
    void remove(LineNumber first, std::size_t count);

    // Raises std::logic_error when line 0 does not start at 0 or the starts do not increase.
    void check() const;

private:
    void moveStepTo(LineNumber line);
    ByteOffset startAt(LineNumber line) const;

    SplitVector<ByteOffset> starts_; // the raw start of each line, line 0 included
    // The lines after stepLine_ start stepDelta_ later than starts_ holds for them.
    LineNumber stepLine_ = 0;
    std::size_t stepDelta_ = 0;
};

} // namespace skrivia::edit
