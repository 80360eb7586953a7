#pragma once
// The units that assistive tools read and move by, over the edit core, in byte offsets: a
// character (a CR LF is one), a word (from a word's start to the next one's, the spaces after
// it included: Ctrl+Right's stops), a line (a row as the screen shows it; a line's last row
// holds its CR LF), a paragraph (a document line with its CR LF), and the whole text for a
// page, a format (one font for all of it) and the document. A unit is known by its boundaries:
// the offsets where one starts, and the text's end. Each answer costs a unit's bytes, whatever
// the size of the text: a word longer than anyone speaks at once comes in pieces.
#include "EditAutomationInterfaces.h"
#include "edit/Positions.h"

namespace skrivia::edit {
class Document;
class Layout;
} // namespace skrivia::edit

namespace skrivia::win32 {

struct TextSpan {
    edit::ByteOffset start = 0;
    edit::ByteOffset end = 0;
};

class TextUnits {
public:
    TextUnits(const edit::Document& document, edit::Layout& rows, TextUnit unit);

    // The first boundary after offset; the text's end from there.
    edit::ByteOffset next(edit::ByteOffset offset) const;
    // The last boundary before offset; 0 from there.
    edit::ByteOffset previous(edit::ByteOffset offset) const;
    // The last boundary at or before offset.
    edit::ByteOffset startAt(edit::ByteOffset offset) const;
    // The unit that holds offset; empty at the text's end, where no character or word begins.
    TextSpan around(edit::ByteOffset offset) const;

private:
    enum class Kind { Character, Word, Row, Line, Whole };
    static Kind kindOf(TextUnit unit);
    edit::ByteOffset lineEndWithBreak(edit::LineNumber line) const;

    const edit::Document& document_;
    edit::Layout& rows_;
    Kind kind_;
};

} // namespace skrivia::win32
