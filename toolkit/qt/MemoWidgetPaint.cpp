// The edit area's drawing: the shown rows, the selection behind them, the caret and an input
// method's text in composition.
#include "MemoWidget.h"

#include "MemoMeasures.h"
#include "MemoText.h"
#include "edit/Editor.h"
#include "edit/Layout.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QRectF>

#include <algorithm>

namespace {

using namespace skrivia::edit;
using namespace memo_measures;

} // namespace

// ---- painting ------------------------------------------------------------------------------

namespace {

constexpr int layoutAheadPause = 30; // milliseconds without a paint before rows are laid out ahead

} // namespace

void MemoWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setFont(drawFont_);
    const QRect area = textArea();
    painter.setClipRect(area & event->rect());
    painter.fillRect(area, palette().base());
    int top = area.top() + margin;
    for (const RowSpan& row : rows_->shownRows(std::size_t(shownRowCount()))) {
        if (top > event->rect().bottom())
            break;
        if (top + rowHeight_ > event->rect().top())
            paintRow(painter, row, top);
        top += rowHeight_;
    }
    // The work ahead (the gap to the caret, the rows a jump needs) waits until the user has
    // paused, so that typing never waits for it.
    if (editor_->hasWorkAhead(*rows_))
        layoutAhead_.start(layoutAheadPause, this);
    const QRect caret = caretRect();
    if (hasFocus() && !caret.isNull()) {
        if (!preedit_.isEmpty()) {
            QFont underlined = drawFont_;
            underlined.setUnderline(true);
            painter.setFont(underlined);
            painter.setPen(palette().color(QPalette::Text));
            const QRect box(caret.left(), caret.top(), QFontMetrics(underlined).horizontalAdvance(preedit_) + 1, rowHeight_);
            painter.fillRect(box, palette().base());
            painter.drawText(QPoint(caret.left(), caret.top() + ascent_), preedit_);
        } else if (caretShown_) {
            painter.fillRect(caret, palette().color(QPalette::Text));
        }
    }
}

// The row's text, with the selection behind it while the edit area has the focus: the
// selection is hidden otherwise. A selected line break shows as a space's width after the row.
void MemoWidget::paintRow(QPainter& painter, const RowSpan& row, int top)
{
    painter.setPen(palette().color(QPalette::Text));
    drawRowText(painter, row, top);
    const Selection selection = editor_->selection();
    if (!hasFocus() || selection.empty())
        return;
    const ByteOffset from = std::max(selection.start(), row.start);
    const ByteOffset to = std::min(selection.end(), row.end);
    const bool breakSelected = rows_->isLastRowOfLine(row.row) && selection.start() <= row.end &&
                               selection.end() > row.end;
    if (from >= to && !breakSelected)
        return;
    const int left = xOnScreen(rows_->xInRow(row, from < to ? from : row.end));
    int right = from < to ? xOnScreen(rows_->xInRow(row, to)) : left;
    if (breakSelected)
        right += QFontMetrics(drawFont_).horizontalAdvance(QLatin1Char(' '));
    const QRect selected(left, top, right - left, rowHeight_);
    painter.save();
    painter.setClipRect(selected, Qt::IntersectClip);
    painter.fillRect(selected, palette().color(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::HighlightedText));
    drawRowText(painter, row, top);
    painter.restore();
}

// Runs of characters between TABs and marks, each drawn where the layout puts its first byte,
// so that no glyph a font draws narrower than it measures moves the rest of its row.
void MemoWidget::drawRowText(QPainter& painter, const RowSpan& row, int top)
{
    const TextView text = editor_->text();
    const int baseline = top + ascent_;
    QString run;
    ByteOffset runStart = row.start;
    const auto flush = [&](ByteOffset end) {
        if (!run.isEmpty())
            painter.drawText(QPointF(textArea().left() + margin + double(rows_->xInRow(row, runStart)) / subpixels, baseline), run);
        run.clear();
        runStart = end + 1;
    };
    for (ByteOffset i = row.start; i < row.end; ++i) {
        const unsigned char byte = text[i];
        if (byte == '\t') {
            flush(i);
            continue;
        }
        if (memo_text::drawnAsMark(byte)) {
            flush(i);
            drawMark(painter, row, i, top);
            continue;
        }
        run += memo_text::drawnCharacter(byte);
    }
    flush(row.end);
}

// A control or unassigned byte: its value in hex in a thin box, in the row's text colour.
void MemoWidget::drawMark(QPainter& painter, const RowSpan& row, ByteOffset at, int top)
{
    const double left = textArea().left() + margin + double(rows_->xInRow(row, at)) / subpixels;
    const double width = double(rows_->xInRow(row, at + 1) - rows_->xInRow(row, at)) / subpixels;
    const QRectF box(left + 1, top + 2, std::max(1.0, width - 2), std::max(1, rowHeight_ - 4));
    painter.save();
    painter.setFont(markFont_);
    painter.drawRect(box);
    painter.drawText(box, Qt::AlignCenter, memo_text::markLabel(editor_->text()[at]));
    painter.restore();
}

void MemoWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    LayoutMetrics metrics = rows_->metrics();
    if (metrics.wrapWidth != wrapWidth()) {
        const DisplayRow first = rows_->firstShownRow();
        const ByteOffset top = rows_->span(first).start;
        metrics.wrapWidth = wrapWidth();
        rows_->setMetrics(metrics);
        rows_->setFirstShownRow(rows_->rowOf(top));
    }
}

void MemoWidget::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        takeFontMetrics();
        update();
    }
}

