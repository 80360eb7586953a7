#pragma once
// The three kinds of coordinate the edit control speaks, kept apart by name: a byte offset in
// the document (CR and LF count one each), a document line (lines end at CR LF), and a display
// row (a piece of a line as word wrap lays it out). Converted only by Document and Layout.
#include <compare>
#include <cstddef>

namespace skrivia::edit {

using ByteOffset = std::size_t; // from the start of the document
using LineNumber = std::size_t; // 0 for the first line

// A row on screen: the line it belongs to and its index among that line's rows.
struct DisplayRow {
    LineNumber line = 0;
    std::size_t row = 0; // 0 for the row that starts the line

    auto operator<=>(const DisplayRow&) const = default;
};

// A selection is the bytes between the anchor (where it began) and the caret (where the
// insertion point is drawn); they are equal when nothing is selected.
struct Selection {
    ByteOffset anchor = 0;
    ByteOffset caret = 0;

    ByteOffset start() const { return anchor < caret ? anchor : caret; }
    ByteOffset end() const { return anchor < caret ? caret : anchor; }
    std::size_t length() const { return end() - start(); }
    bool empty() const { return anchor == caret; }

    bool operator==(const Selection&) const = default;
};

} // namespace skrivia::edit
