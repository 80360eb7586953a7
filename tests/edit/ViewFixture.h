#pragma once
// An edit view with a font of even cells, so that where each byte is drawn can be worked out
// by hand: every character 8 pixels wide, rows 10 pixels high, a mark 14 pixels wide, tab
// stops 64 pixels apart, and the text 4 pixels in from the area's border.
#include "edit/EditView.h"

#include <ostream>
#include <string>
#include <string_view>

namespace skrivia::edit {

inline std::ostream& operator<<(std::ostream& out, const PixelRect& r)
{
    return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

} // namespace skrivia::edit

namespace view_fixture {

constexpr int cellWidth = 8;
constexpr int rowHeight = 10;
constexpr int margin = 4;

inline skrivia::edit::MeasuredFont evenFont()
{
    skrivia::edit::MeasuredFont font;
    font.characterWidth.fill(cellWidth);
    font.markLabelWidth = 10;
    font.averageCharacterWidth = cellWidth;
    font.rowHeight = rowHeight;
    font.ascent = 8;
    return font;
}

// A view of width by height pixels: at 100 wide, rows of 11 characters.
inline void setUp(skrivia::edit::EditView& view, std::string_view text, int width = 100, int height = 50)
{
    view.resize(width, height);
    view.setFont(evenFont());
    view.editor().setText(text);
}

// Lines "line 0" to "line count-1", each with its CR LF: a text that has to scroll.
inline std::string manyLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// A point in a shown row, pixels into the given column's cell.
inline skrivia::edit::PixelPoint cell(int row, int column, int into = 1)
{
    return {margin + column * cellWidth + into, margin + row * rowHeight + rowHeight / 2};
}

} // namespace view_fixture
