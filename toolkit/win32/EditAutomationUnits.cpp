/*
 * Answers boundary queries for automation ranges. kindOf maps the UI Automation unit onto one of
 * five kinds once, at construction. next, previous and startAt then dispatch on that kind to the
 * edit core's character and word moves, the layout's rows, or the document's lines. Each query
 * clamps its offset into the text first. around is startAt followed by next, so it relies on the
 * two agreeing on the same boundaries.
 */
#include "EditAutomationUnits.h"

#include "edit/CaretMoves.h"
#include "edit/Document.h"
#include "edit/Layout.h"

#include <algorithm>

namespace skrivia::win32 {

using namespace skrivia::edit;

namespace {

// The longest piece a word is read in, in bytes: a line of megabytes without a space costs
// what a short word does.
constexpr std::size_t longestWord = 4096;

// Keeps the limit from going below zero: an offset of 10000 gives 5904, and an offset of 100 gives
// 0.
ByteOffset wordLimitBefore(ByteOffset offset)
{
    return offset > longestWord ? offset - longestWord : 0;
}

} // namespace

TextUnits::TextUnits(const Document& document, Layout& rows, TextUnit unit)
    : document_(document), rows_(rows), kind_(kindOf(unit))
{
}

TextUnits::Kind TextUnits::kindOf(TextUnit unit)
{
    switch (unit) {
    case TextUnit_Character:
        return Kind::Character;
    case TextUnit_Word:
        return Kind::Word;
    case TextUnit_Line:
        return Kind::Row;
    case TextUnit_Paragraph:
        return Kind::Line;
    // Whole has no inner boundaries: next goes to the text's end, and previous and startAt go to
    // 0.
    default: // a format, a page and the document: one font, and no pages, in the whole text
        return Kind::Whole;
    }
}

ByteOffset TextUnits::lineEndWithBreak(LineNumber line) const
{
    return line + 1 < document_.lineCount() ? document_.lineStart(line + 1) : document_.length();
}

ByteOffset TextUnits::next(ByteOffset offset) const
{
    offset = document_.clamp(offset);
    const ByteOffset end = document_.length();
    // At the end, next returns its own input, which a caller walking boundaries sees as no further
    // step.
    if (offset >= end)
        return end;
    switch (kind_) {
    case Kind::Character:
        return nextCharacter(document_, offset);
    case Kind::Word:
        // The search reaches at most longestWord bytes past offset.
        return nextWordStart(document_, offset, offset + longestWord);
    case Kind::Row: {
        const DisplayRow row = rows_.rowOf(offset);
        // A wrapped row ends at its span's end; a line's last row runs on through the line break.
        return rows_.isLastRowOfLine(row) ? lineEndWithBreak(row.line) : rows_.span(row).end;
    }
    case Kind::Line:
        return lineEndWithBreak(document_.lineOf(offset));
    case Kind::Whole:
        break;
    }
    return end;
}

ByteOffset TextUnits::previous(ByteOffset offset) const
{
    offset = document_.clamp(offset);
    if (offset == 0)
        return 0;
    switch (kind_) {
    case Kind::Character:
        return previousCharacter(document_, offset);
    case Kind::Word:
        return previousWordStart(document_, offset, wordLimitBefore(offset));
    case Kind::Row: {
        const DisplayRow row = rows_.rowOf(offset);
        const ByteOffset start = rows_.span(row).start;
        // Inside a row, its own start comes first; at a row's start, the row above's start; on the
        // first row, 0.
        if (start < offset)
            return start;
        const auto above = rows_.rowAbove(row);
        return above ? rows_.span(*above).start : 0;
    }
    case Kind::Line: {
        const LineNumber line = document_.lineOf(offset);
        const ByteOffset start = document_.lineStart(line);
        return start < offset || line == 0 ? start : document_.lineStart(line - 1);
    }
    case Kind::Whole:
        break;
    }
    return 0;
}

ByteOffset TextUnits::startAt(ByteOffset offset) const
{
    offset = document_.clamp(offset);
    switch (kind_) {
    case Kind::Character:
        return offset;
    case Kind::Word: {
        // At the text's end no word begins, so around gives an empty span there.
        if (offset >= document_.length())
            return offset;
        // Back from the next word's start: the start of the word that holds offset.
        const ByteOffset after = next(offset);
        return std::min(offset, previousWordStart(document_, after, wordLimitBefore(offset)));
    }
    case Kind::Row:
        return rows_.span(rows_.rowOf(offset)).start;
    case Kind::Line:
        return document_.lineStart(document_.lineOf(offset));
    case Kind::Whole:
        break;
    }
    return 0;
}

TextSpan TextUnits::around(ByteOffset offset) const
{
    const ByteOffset start = startAt(offset);
    // For example, with paragraphs, offset 9 in a line spanning 7 to 15 gives {7, 15}.
    return {start, next(start)};
}

} // namespace skrivia::win32
