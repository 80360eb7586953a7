// The edit area's drawing: the shown rows, the selection behind them, the caret and an input
// method's text in composition.
#include "MemoWidget.h"

#include "MemoText.h"
#include "edit/Editor.h"
#include "edit/Layout.h"
#include "edit/ViewMeasures.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QRectF>

#include <algorithm>

namespace {

using namespace skrivia::edit;

} // namespace

// ---- painting ------------------------------------------------------------------------------

void MemoWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    takeSize(); // again, after a resize that failed for memory
    QPainter painter(this);
    painter.setFont(drawFont_);
    const QRect area = textArea();
    painter.setClipRect(area & event->rect());
    painter.fillRect(area, palette().base());
    const PaintPlan plan = planPaint(*view_, event->rect().top() - area.top(),
                                     event->rect().bottom() + 1 - area.top(), hasFocus());
    for (const RowPaint& row : plan.rows)
        paintRow(painter, plan, row);
    // The work ahead (the rows a jump needs) waits until the user has paused, so that typing
    // never waits for it.
    if (view_->hasIdleWork())
        layoutAhead_.start(EditView::idlePauseMilliseconds, this);
    const QRect caret = inWidget(plan.caret);
    if (hasFocus() && !caret.isNull()) {
        if (!preedit_.isEmpty())
            drawPreedit(painter, caret);
        else if (caretShown_)
            painter.fillRect(caret, palette().color(QPalette::Text));
    }
}

// An input method's text while it is composed, underlined at the caret.
void MemoWidget::drawPreedit(QPainter& painter, const QRect& caret)
{
    QFont underlined = drawFont_;
    underlined.setUnderline(true);
    painter.setFont(underlined);
    painter.setPen(palette().color(QPalette::Text));
    const QRect box(caret.left(), caret.top(), QFontMetrics(underlined).horizontalAdvance(preedit_) + 1,
                    view_->rowHeight());
    painter.fillRect(box, palette().base());
    painter.drawText(QPoint(caret.left(), caret.top() + view_->ascent()), preedit_);
}

// The row's text, then its selected part again in the selection's colours over their fill.
void MemoWidget::paintRow(QPainter& painter, const PaintPlan& plan, const RowPaint& row)
{
    painter.setPen(palette().color(QPalette::Text));
    drawRowText(painter, plan, row);
    if (!row.selected)
        return;
    const QRect selected = inWidget(*row.selected);
    painter.save();
    painter.setClipRect(selected, Qt::IntersectClip);
    painter.fillRect(selected, palette().color(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::HighlightedText));
    drawRowText(painter, plan, row);
    painter.restore();
}

// Each run where the plan puts its first byte, at the layout's fractional column; each mark
// its value in hex in a thin box, in the row's text colour.
void MemoWidget::drawRowText(QPainter& painter, const PaintPlan& plan, const RowPaint& row)
{
    const TextView text = editor().text();
    const QPoint origin = textArea().topLeft();
    for (const TextRun& run : plan.runsOf(row)) {
        QString characters;
        characters.reserve(qsizetype(run.end - run.start));
        for (ByteOffset i = run.start; i < run.end; ++i)
            characters += memo_text::drawnCharacter(text[i]);
        painter.drawText(QPointF(origin.x() + view_->exactX(run.x), origin.y() + row.baseline), characters);
    }
    if (plan.marksOf(row).empty())
        return;
    painter.save();
    painter.setFont(markFont_);
    for (const MarkBox& mark : plan.marksOf(row)) {
        const QRect box = inWidget(mark.box).adjusted(0, 0, -1, -1); // a frame inside the box
        painter.drawRect(box);
        painter.drawText(inWidget(mark.box), Qt::AlignCenter, memo_text::markLabel(text[mark.at]));
    }
    painter.restore();
}

void MemoWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    takeSize();
}

void MemoWidget::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        takeFontMetrics();
        update();
    }
}
