#pragma once
// The units that assistive tools read and move by, in byte offsets: a
// character (a CR LF is one), a word (from a word's start to the next one's, the spaces after
// it included: Ctrl+Right's stops), a line (a row as the screen shows it; a line's last row
// holds its CR LF), a paragraph (a document line with its CR LF), and the whole text for a
// page, a format (one font for all of it) and the document. A unit is known by its boundaries:
// the offsets where one starts, and the text's end. Each answer costs a unit's bytes, whatever
// the size of the text: a word longer than anyone speaks at once comes in pieces.
//
// Both platforms' accessibility bridges read by these units, in their own offsets.
#include "Positions.h"

namespace skrivia::edit {

class Document;
class Layout;

struct TextSpan {
    ByteOffset start;
    ByteOffset end;
};

enum class ReadingUnit { Character, Word, Row, Line, Whole };

class TextUnits {
public:
    TextUnits(const Document& document, Layout& rows, ReadingUnit unit);

    // The first boundary after offset; the text's end from there.
    ByteOffset next(ByteOffset offset) const;
    // The last boundary before offset; 0 from there.
    ByteOffset previous(ByteOffset offset) const;
    // The last boundary at or before offset.
    ByteOffset startAt(ByteOffset offset) const;
    // The unit that holds offset; empty at the text's end, where no character or word begins.
    TextSpan around(ByteOffset offset) const;

private:
    ByteOffset lineEndWithBreak(LineNumber line) const;

    const Document& document_;
    Layout& rows_;
    ReadingUnit kind_;
};

} // namespace skrivia::edit
