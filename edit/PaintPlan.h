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

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace skrivia::edit {

struct TextRun {
    ByteOffset start;
    ByteOffset end;
    Subpixels x; // where the first byte is drawn, in the row's columns (EditView::exactX)
};

struct MarkBox {
    ByteOffset at;
    PixelRect box; // its frame, the label centred in it
};

// A row's runs and marks lie in the plan's own lists, from first to before last: a paint
// allocates a few lists, not a few for each row.
struct RowPaint {
    RowSpan row;
    int top = 0;
    int baseline = 0;
    std::size_t firstRun = 0;
    std::size_t lastRun = 0;
    std::size_t firstMark = 0;
    std::size_t lastMark = 0;
    std::optional<PixelRect> selected; // drawn in the selection's colours
};

struct PaintPlan {
    std::vector<RowPaint> rows;
    std::vector<TextRun> runs;
    std::vector<MarkBox> marks;
    PixelRect caret; // empty() when its row is not among those planned

    std::span<const TextRun> runsOf(const RowPaint& row) const
    {
        return std::span<const TextRun>(runs).subspan(row.firstRun, row.lastRun - row.firstRun);
    }
    std::span<const MarkBox> marksOf(const RowPaint& row) const
    {
        return std::span<const MarkBox>(marks).subspan(row.firstMark, row.lastMark - row.firstMark);
    }
};

// The shown rows that meet the exposed band of the area, from exposedTop up to (not
// including) exposedBottom.
PaintPlan planPaint(EditView& view, int exposedTop, int exposedBottom, bool focused);

} // namespace skrivia::edit
