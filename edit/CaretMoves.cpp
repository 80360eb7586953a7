/*
 * Caret steps worked out from the document's bytes alone. Character steps treat a CR LF pair as
 * one unit, and word steps group bytes by the class that wordClassOf gives them under the given
 * table. The word moves call nextCharacter and previousCharacter to cross a line break, and
 * wordDragTo builds on wordAround. Every function reads through byteAt and length, so each offset
 * passed in must lie within the text.
 */
#include "CaretMoves.h"

#include <algorithm>

namespace skrivia::edit {
namespace {

bool isBreak(const Document& document, ByteOffset offset)
{
    // The offset + 1 test keeps byteAt strict: a CR that is the text's last byte is no break.
    return offset + 1 < document.length() && document.byteAt(offset) == '\r' &&
           document.byteAt(offset + 1) == '\n';
}

WordClass classAt(const Document& document, ByteOffset offset, const WordClasses& classes)
{
    return wordClassOf(document.byteAt(offset), classes);
}

} // namespace

ByteOffset nextCharacter(const Document& document, ByteOffset offset)
{
    if (offset >= document.length())
        return document.length();
    // Example: in "a\r\nb", from 1 the step is 2, landing on 3.
    return offset + (isBreak(document, offset) ? 2 : 1);
}

ByteOffset previousCharacter(const Document& document, ByteOffset offset)
{
    if (offset == ByteOffset())
        return ByteOffset();
    // The index() >= 2 test keeps offset - 2 from going below zero; in "a\r\nb", from 3 the move
    // lands on 1.
    return offset - (offset.index() >= 2 && isBreak(document, offset - 2) ? 2 : 1);
}

ByteOffset nextWordStart(const Document& document, ByteOffset offset, const WordClasses& classes)
{
    return nextWordStart(document, offset, document.length(), classes);
}

ByteOffset nextWordStart(const Document& document, ByteOffset offset, ByteOffset limit,
                         const WordClasses& classes)
{
    const ByteOffset end = std::min(limit, document.length());
    if (offset >= end)
        return end;
    const WordClass first = classAt(document, offset, classes);
    // A break is a stop of its own: the move crosses only its CR LF and ends at the next line's
    // start.
    if (first == WordClass::LineBreak)
        return nextCharacter(document, offset);
    // Example: in "ab  cd", from 0 the word "ab" is skipped to 2, then the spaces to 4.
    if (first != WordClass::Space) {
        while (offset < end && classAt(document, offset, classes) == first)
            ++offset;
    }
    while (offset < end && classAt(document, offset, classes) == WordClass::Space)
        ++offset;
    return offset;
}

ByteOffset previousWordStart(const Document& document, ByteOffset offset,
                             const WordClasses& classes)
{
    return previousWordStart(document, offset, ByteOffset(), classes);
}

ByteOffset previousWordStart(const Document& document, ByteOffset offset, ByteOffset limit,
                             const WordClasses& classes)
{
    const ByteOffset from = offset;
    // Example: in "ab\r\n  cd", from 6 the spaces go back to 4 and the byte before is the LF, so 4
    // is returned. From 4 itself nothing is skipped, so previousCharacter gives 2, the first
    // line's end.
    while (offset > limit && classAt(document, offset - 1, classes) == WordClass::Space)
        --offset;
    if (offset <= limit)
        return offset;
    const WordClass last = classAt(document, offset - 1, classes);
    // A line's start is a stop: only from the start itself does the move reach the line before.
    if (last == WordClass::LineBreak)
        return offset < from ? offset : previousCharacter(document, offset);
    while (offset > limit && classAt(document, offset - 1, classes) == last)
        --offset;
    return offset;
}

Selection wordAround(const Document& document, ByteOffset offset, const WordClasses& classes)
{
    const ByteOffset end = document.length();
    offset = document.clamp(offset);
    ByteOffset at = offset;
    // At the text's end or at a break the byte before is taken instead, so a double-click past a
    // line's last word selects it; in "ab\r\n" at 2 the result is [0, 2).
    if (at == end || classAt(document, at, classes) == WordClass::LineBreak) {
        if (at == ByteOffset() || classAt(document, at - 1, classes) == WordClass::LineBreak)
            return {offset, offset};
        --at;
    }
    const WordClass kind = classAt(document, at, classes);
    ByteOffset start = at;
    while (start > ByteOffset() && classAt(document, start - 1, classes) == kind)
        --start;
    ByteOffset stop = at + 1;
    while (stop < end && classAt(document, stop, classes) == kind)
        ++stop;
    return {start, stop};
}

Selection wordDragTo(const Document& document, const Selection& firstWord, ByteOffset offset,
                     const WordClasses& classes)
{
    const Selection word = wordAround(document, offset, classes);
    // Going back, the span runs from the first word's end, and the min keeps it from shrinking
    // below that word; otherwise it runs from the first word's start.
    if (offset < firstWord.start())
        return {firstWord.end(), std::min(word.start(), firstWord.start())};
    return {firstWord.start(), std::max(word.end(), firstWord.end())};
}

} // namespace skrivia::edit
