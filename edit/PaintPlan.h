#pragma once
// What each shown row paints, for a platform to draw with its own pen: the runs of characters
// between TABs and marks, each placed where the layout puts its first byte (so that no glyph a
// font draws narrower than it measures moves the rest of its row), the boxes of control bytes'
// marks, the selection behind the row, and the caret. The selection is planned only for a view
// with the focus, as a text box hides it otherwise; a selected line break shows as a space's
// width after its row.
#include "EditView.h"
#include "Layout.h"
#include "Positions.h"
#include "ViewGeometry.h"

#include <optional>
#include <vector>

namespace skrivia::edit {

struct TextRun {
    ByteOffset start = 0;
    ByteOffset end = 0;
    Subpixels x; // where the first byte is drawn, in the row's columns (EditView::exactX)
};

struct MarkBox {
    ByteOffset at = 0;
    PixelRect box; // its frame, the label centred in it
};

struct RowPaint {
    RowSpan row;
    int top = 0;
    int baseline = 0;
    std::vector<TextRun> runs;
    std::vector<MarkBox> marks;
    std::optional<PixelRect> selected; // drawn in the selection's colours
};

struct PaintPlan {
    std::vector<RowPaint> rows;
    PixelRect caret; // empty() when its row is not shown
};

// The shown rows that meet the exposed band of the area, from exposedTop up to (not
// including) exposedBottom.
PaintPlan planPaint(EditView& view, int exposedTop, int exposedBottom, bool focused);

} // namespace skrivia::edit
