/*
 * Turns the view's shown rows into a paint plan: for each row overlapping the exposed band it
 * records runs of plain text, boxes for bytes drawn as marks, the selected part and the caret.
 * Runs and marks of all rows share two vectors of the plan, and each row keeps its [first, last)
 * index range into them. Rows lie one rowHeight apart, from the margin down.
 */
#include "PaintPlan.h"

#include "text/ShownBytes.h"

#include <algorithm>

namespace skrivia::edit {

namespace {

void planText(EditView& view, RowPaint& paint, PaintPlan& plan)
{
    Layout& layout = view.layout();
    const TextView text = view.editor().text();
    const RowSpan& row = paint.row;
    ByteOffset runStart = row.start;
    paint.firstRun = plan.runs.size();
    paint.firstMark = plan.marks.size();
    // Ends the run just before end and starts the next one past the byte at end, so a tab or mark
    // byte falls in no run; an empty run is dropped.
    const auto flush = [&](ByteOffset end) {
        if (end > runStart)
            plan.runs.push_back({runStart, end, layout.xInRow(row, runStart)});
        runStart = end + 1;
    };
    for (ByteOffset i = row.start; i < row.end; ++i) {
        const unsigned char byte = text[i];
        if (byte != '\t' && !text::drawnAsMark(byte))
            continue;
        flush(i);
        // A tab only splits the runs; the gap it leaves comes from the x of the run after it.
        if (byte == '\t')
            continue;
        const int left = view.xOnScreen(layout.xInRow(row, i));
        const int right = view.xOnScreen(layout.xInRow(row, i + 1));
        // Inset one pixel at the sides and two at the top; max keeps the box at least one pixel
        // wide: a mark from x 10 to 11 gives left 11, right 12.
        plan.marks.push_back({i, PixelRect{left + 1, paint.top + 2, std::max(left + 2, right - 1),
                                           paint.top + std::max(3, view.rowHeight() - 2)}});
    }
    flush(row.end);
    paint.lastRun = plan.runs.size();
    paint.lastMark = plan.marks.size();
}

std::optional<PixelRect> selectedPart(EditView& view, const RowPaint& paint)
{
    Layout& layout = view.layout();
    const Selection selection = view.editor().selection();
    const RowSpan& row = paint.row;
    const ByteOffset from = std::max(selection.start(), row.start);
    const ByteOffset to = std::min(selection.end(), row.end);
    // The break counts as selected when the selection runs past the end of the line's last row; it
    // then adds a space's width, even with no byte of the row selected.
    const bool breakSelected =
        layout.isLastRowOfLine(row.row) && selection.start() <= row.end && selection.end() > row.end;
    if (from >= to && !breakSelected)
        return std::nullopt;
    const int left = view.xOnScreen(layout.xInRow(row, from < to ? from : row.end));
    int right = from < to ? view.xOnScreen(layout.xInRow(row, to)) : left;
    if (breakSelected)
        right += view.spaceWidth();
    return PixelRect{left, paint.top, right, paint.top + view.rowHeight()};
}

} // namespace

PaintPlan planPaint(EditView& view, int exposedTop, int exposedBottom, bool focused)
{
    PaintPlan plan;
    Layout& layout = view.layout();
    const Editor& editor = view.editor();
    const bool selecting = focused && !editor.selection().empty();
    const DisplayRow caretRow = editor.caretRow(layout);
    const std::vector<RowSpan> shown = layout.shownRows(std::size_t(view.shownRowCount()));
    plan.rows.reserve(shown.size());
    int top = view.margin();
    for (const RowSpan& row : shown) {
        // Rows above exposedTop still move top; the first row at or below exposedBottom ends the
        // plan.
        if (top >= exposedBottom)
            break;
        if (top + view.rowHeight() > exposedTop) {
            RowPaint& paint = plan.rows.emplace_back();
            paint.row = row;
            paint.top = top;
            paint.baseline = top + view.ascent();
            planText(view, paint, plan);
            if (selecting)
                paint.selected = selectedPart(view, paint);
            if (row.row == caretRow) {
                const int x = view.xOnScreen(layout.xInRow(row, editor.selection().caret));
                plan.caret = PixelRect{x, top, x + 1, top + view.rowHeight()};
            }
        }
        top += view.rowHeight();
    }
    return plan;
}

} // namespace skrivia::edit
