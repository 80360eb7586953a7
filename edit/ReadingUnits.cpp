/*
 * Finds the boundaries of a reading unit around a byte offset by switching on kind_. Character and
 * word steps go to the caret-move helpers, rows to Layout, and lines to the document's line index.
 * Whole has boundaries only at 0 and the text's end. startAt and around build on next.
 */
#include "ReadingUnits.h"

#include "CaretMoves.h"
#include "Document.h"
#include "Layout.h"

#include <algorithm>

namespace skrivia::edit {

namespace {

// The longest piece a word is read in, in bytes: a line of megabytes without a space costs
// what a short word does.
constexpr std::size_t longestWord = 4096;

ByteOffset wordLimitBefore(ByteOffset offset)
{
    // Example: offset 5000 gives 904, and offset 100 gives 0, so a backward word search reads at
    // most longestWord bytes.
    return offset.index() > longestWord ? offset - longestWord : ByteOffset();
}

} // namespace

TextUnits::TextUnits(const Document& document, Layout& rows, ReadingUnit unit)
    : document_(document), rows_(rows), kind_(unit)
{
}

ByteOffset TextUnits::lineEndWithBreak(LineNumber line) const
{
    // The last line has no break, so its end is the text's length.
    return line < document_.lastLine() ? document_.lineStart(line + 1) : document_.length();
}

ByteOffset TextUnits::next(ByteOffset offset) const
{
    offset = document_.clamp(offset);
    const ByteOffset end = document_.length();
    if (offset >= end)
        return end;
    switch (kind_) {
    case ReadingUnit::Character:
        return nextCharacter(document_, offset);
    case ReadingUnit::Word:
        // The limit stops the forward scan after longestWord bytes, which ends a long word's piece
        // there.
        return nextWordStart(document_, offset, offset + longestWord);
    case ReadingUnit::Row: {
        const DisplayRow row = rows_.rowOf(offset);
        // Only a line's last row takes the CR LF; an earlier row ends where the next row begins.
        return rows_.isLastRowOfLine(row) ? lineEndWithBreak(row.line) : rows_.span(row).end;
    }
    case ReadingUnit::Line:
        return lineEndWithBreak(document_.lineOf(offset));
    case ReadingUnit::Whole:
        break;
    }
    return end;
}

ByteOffset TextUnits::previous(ByteOffset offset) const
{
    offset = document_.clamp(offset);
    if (offset == ByteOffset())
        return ByteOffset();
    switch (kind_) {
    case ReadingUnit::Character:
        return previousCharacter(document_, offset);
    case ReadingUnit::Word:
        return previousWordStart(document_, offset, wordLimitBefore(offset));
    case ReadingUnit::Row: {
        const DisplayRow row = rows_.rowOf(offset);
        const ByteOffset start = rows_.span(row).start;
        // Inside a row the boundary is the row's own start; at its start it is the row above's
        // start, or 0 on the first row.
        if (start < offset)
            return start;
        const auto above = rows_.rowAbove(row);
        return above ? rows_.span(*above).start : ByteOffset();
    }
    case ReadingUnit::Line: {
        const LineNumber line = document_.lineOf(offset);
        const ByteOffset start = document_.lineStart(line);
        return start < offset || line == LineNumber{0} ? start : document_.lineStart(line - 1);
    }
    case ReadingUnit::Whole:
        break;
    }
    return ByteOffset();
}

ByteOffset TextUnits::startAt(ByteOffset offset) const
{
    offset = document_.clamp(offset);
    switch (kind_) {
    case ReadingUnit::Character:
        return offset;
    case ReadingUnit::Word: {
        // No word begins at the end, so the end is its own start.
        if (offset >= document_.length())
            return offset;
        // Back from the next word's start: the start of the word that holds offset.
        const ByteOffset after = next(offset);
        // The min keeps the result at or before offset, as startAt requires.
        return std::min(offset, previousWordStart(document_, after, wordLimitBefore(offset)));
    }
    case ReadingUnit::Row:
        return rows_.span(rows_.rowOf(offset)).start;
    case ReadingUnit::Line:
        return document_.lineStart(document_.lineOf(offset));
    case ReadingUnit::Whole:
        break;
    }
    return ByteOffset();
}

// The end is the first boundary after offset, not after the start: a long word's piece holds
// the offset asked about.
TextSpan TextUnits::around(ByteOffset offset) const
{
    // For Whole this spans from 0 to the text's end.
    return {startAt(offset), next(offset)};
}

} // namespace skrivia::edit
