/*
 * Turns pixel geometry into layout terms and back. The text area's width less its margins sets the
 * layout's wrap width, and the row height with the margin maps rows to pixel bands. Resizes and
 * margin changes rewrap while keeping the top row's first byte shown. Hit-tests walk rows from the
 * first shown one, commands run through runCommand and then scroll to the caret, and idle work
 * goes to the editor in fixed slices.
 */
#include "EditView.h"

#include <algorithm>
#include <cmath>

namespace skrivia::edit {

namespace {

constexpr int wheelDeltaPerNotch = 120;

} // namespace

// layout_ is built from editor_'s document, which works because editor_ is declared, and so
// constructed, first.
EditView::EditView() : layout_(editor_.document(), LayoutMetrics{}) {}

// ---- measures -------------------------------------------------------------------------------

void EditView::setFont(const MeasuredFont& font)
{
    LayoutMetrics metrics = advanceTable(font);
    // The new font keeps the current wrap width; the rows are laid out from the new advances.
    metrics.wrapWidth = wrapWidth();
    layout_.setMetrics(metrics);
    // Kept at least 1, since the row counts divide by it.
    rowHeight_ = std::max(1, font.rowHeight);
    ascent_ = font.ascent;
    spaceWidth_ = std::max(1, int(std::lround(font.characterWidth[' '])));
}

void EditView::setMargin(int pixels)
{
    margin_ = std::max(0, pixels);
    rewrapKeepingTop();
}

bool EditView::resize(int width, int height)
{
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Compared before the rewrap, which would make the two equal.
    const bool rewrapped = layout_.metrics().wrapWidth != wrapWidth();
    rewrapKeepingTop();
    return rewrapped;
}

Subpixels EditView::wrapWidth() const
{
    // Example: a width of 100 with a margin of 4 wraps at 92 pixels; never below 1 pixel.
    return subpixelsIn(std::max(1, width_ - 2 * margin_));
}

void EditView::rewrapKeepingTop()
{
    LayoutMetrics metrics = layout_.metrics();
    if (metrics.wrapWidth == wrapWidth())
        return;
    // Rewrapping moves rows, so the top row's first byte is looked up again in the new rows.
    const ByteOffset top = layout_.span(layout_.firstShownRow()).start;
    metrics.wrapWidth = wrapWidth();
    layout_.setMetrics(metrics);
    layout_.setFirstShownRow(layout_.rowOf(top));
}

int EditView::fullyShownRowCount() const
{
    // Example: with a height of 105, a margin of 4 and rows of 16, the 101 pixels hold 6 whole
    // rows, while shownRowCount gives 7 with the last cut.
    return std::max(1, (height_ - margin_) / rowHeight_);
}

int EditView::shownRowCount() const
{
    const int rowsHeight = std::max(0, height_ - margin_);
    return std::max(1, (rowsHeight + rowHeight_ - 1) / rowHeight_);
}

std::size_t EditView::pageRows() const
{
    return std::size_t(std::max(1, shownRowCount() - 1));
}

int EditView::xOnScreen(Subpixels layoutX) const
{
    return margin_ + wholePixelsIn(layoutX);
}

double EditView::exactX(Subpixels layoutX) const
{
    return margin_ + pixelsIn(layoutX);
}

Subpixels EditView::layoutX(int areaX) const
{
    return subpixelsIn(areaX - margin_);
}

// ---- hit-testing ----------------------------------------------------------------------------

PixelRect EditView::characterRect(ByteOffset offset)
{
    offset = editor_.document().clamp(offset);
    return rectInRow(layout_.rowOf(offset), offset);
}

// Where offset is drawn in row, as wide as the byte after it: nothing when the row is not shown.
PixelRect EditView::rectInRow(DisplayRow row, ByteOffset offset)
{
    const auto shown = layout_.shownRows(std::size_t(shownRowCount()));
    // Only shown rows are searched, so an offset scrolled out of view gives an empty rectangle.
    const auto at = std::find_if(shown.begin(), shown.end(), [row](const RowSpan& span) { return span.row == row; });
    if (at == shown.end())
        return PixelRect{};
    const int top = margin_ + int(at - shown.begin()) * rowHeight_;
    const int left = xOnScreen(layout_.xInRow(*at, offset));
    // At a row's end, next equals offset and the rectangle is 1 pixel wide, through the max below.
    const ByteOffset next = std::min(offset + 1, at->end);
    const int right = next > offset ? xOnScreen(layout_.xInRow(*at, next)) : left;
    return PixelRect{left, top, std::max(left + 1, right), top + rowHeight_};
}

PixelRect EditView::caretRect()
{
    // A caret that ends a row is drawn at that row's end, not at the next row's start.
    const PixelRect character = rectInRow(editor_.caretRow(layout_), editor_.selection().caret);
    if (character.empty())
        return PixelRect{};
    return PixelRect{character.left, character.top, character.left + 1, character.bottom};
}

// The margin above the first shown row belongs to it; only above the area do the rows above
// the view begin.
Layout::RowWalk EditView::rowUnder(int areaY)
{
    const int fromFirstRow = areaY - margin_;
    // Example with rows of 16 and a margin of 4: y 2 lies in the margin and gives index 0, y 20
    // gives 1, and y -5 gives -1, the row above the view.
    const int index = fromFirstRow >= 0 ? fromFirstRow / rowHeight_
                      : areaY >= 0      ? 0
                                        : -1 - (-areaY) / rowHeight_;
    return layout_.rowsAway(layout_.firstShownRow(), index);
}

// Below the last row as above the first, the point's column is kept: the caret goes to the
// nearest byte of the row the text ends in.
Layout::CaretPlace EditView::caretAt(PixelPoint point, bool caretPlace)
{
    const DisplayRow row = rowUnder(point.y).row;
    if (caretPlace)
        return layout_.caretAt(row, layoutX(point.x));
    return {layout_.offsetAt(row, layoutX(point.x))};
}

ByteOffset EditView::offsetAt(PixelPoint point)
{
    return caretAt(point, false).offset;
}

ByteOffset EditView::characterAt(PixelPoint point)
{
    const RowSpan row = layout_.span(rowUnder(point.y).row);
    const Subpixels x = layoutX(point.x);
    // A byte's cell ends where the next byte starts, so the first byte whose cell ends right of x
    // holds the point.
    for (ByteOffset at = row.start; at < row.end; ++at) {
        if (x < layout_.xInRow(row, at + 1))
            return at;
    }
    // Past a wrapped row's end its last byte is taken; past a line's last row, the line's end.
    return row.end > row.start && !layout_.isLastRowOfLine(row.row) ? row.end - 1 : row.end;
}

// ---- scrolling ------------------------------------------------------------------------------

void EditView::followCaret()
{
    const ByteOffset caret = editor_.selection().caret;
    // A caret at a row's end is drawn on that row, so the byte before it is followed instead.
    layout_.followCaret(editor_.caretEndsRow() && caret > ByteOffset() ? caret - 1 : caret,
                        pageRows());
}

void EditView::showStart()
{
    layout_.setFirstShownRow(DisplayRow{});
}

void EditView::scrollRows(long delta)
{
    layout_.scrollRows(delta, std::size_t(fullyShownRowCount()));
}

bool EditView::wheel(int delta, WheelNotch notch)
{
    wheelRemainder_ += delta;
    // Division truncates toward zero for either sign: two turns of 60 make one notch, and -150
    // makes -1 with -30 kept.
    const int notches = wheelRemainder_ / wheelDeltaPerNotch;
    wheelRemainder_ -= notches * wheelDeltaPerNotch;
    const long perNotch = notch.page ? long(pageRows()) : notch.rows;
    if (notches == 0 || perNotch == 0)
        return false;
    const DisplayRow before = layout_.firstShownRow();
    // Rows are subtracted, so a positive delta scrolls toward the text's start.
    scrollRows(-perNotch * notches);
    // False when the view was already at its limit and did not move.
    return layout_.firstShownRow() != before;
}

// ---- commands and the work ahead ------------------------------------------------------------

CommandResult EditView::run(KeyCommand command, Clipboard& clipboard)
{
    const CommandResult result = runCommand(command, editor_, layout_, pageRows(), clipboard);
    // Every command, whether an edit or a move, ends with the caret's row shown.
    followCaret();
    return result;
}

bool EditView::hasIdleWork()
{
    return editor_.hasWorkAhead(layout_);
}

bool EditView::idleSlice()
{
    return editor_.workAhead(layout_, idleSliceBytes);
}

} // namespace skrivia::edit
