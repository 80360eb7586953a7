#include "MemoWidget.h"

#include "MemoAccessible.h"
#include "MemoText.h"
#include "Dispatch.h"
#include "LongWork.h"
#include "edit/CaretMoves.h"
#include "edit/EditCommands.h"
#include "edit/Editor.h"
#include "edit/Layout.h"
#include "edit/ViewMeasures.h"
#include "text/Error.h"
#include "text/InputText.h"
#include "text/MemoryRoom.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

using namespace skrivia::edit;

constexpr std::size_t primarySelectionLimit = std::size_t(16) << 20; // bytes
constexpr std::size_t layoutAheadSlice = std::size_t(2) << 20; // bytes laid out: a few milliseconds

} // namespace

MemoWidget::MemoWidget(QWidget* parent)
    : QFrame(parent), editor_(std::make_unique<Editor>())
{
    installMemoAccessibility(this);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(false);
    // What a screen reader announces: no label names the edit area.
    setAccessibleName(tr("Text"));
    rows_ = std::make_unique<Layout>(editor_->document(), LayoutMetrics{});
    takeFontMetrics();
    connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this,
            [this] { restartBlink(); });
}

MemoWidget::~MemoWidget() = default;

// ---- metrics and coordinates -------------------------------------------------------------

void MemoWidget::takeFontMetrics()
{
    drawFont_ = font();
    // Glyphs at exactly the advances the layout adds up: no kerning, no ligatures.
    drawFont_.setKerning(false);
    drawFont_.setStyleStrategy(QFont::PreferNoShaping);
    const QFontMetricsF metrics(drawFont_);
    // A mark's value in a smaller face, in a box of its own width.
    markFont_ = drawFont_;
    if (markFont_.pointSizeF() > 0)
        markFont_.setPointSizeF(markFont_.pointSizeF() * 0.7);
    else
        markFont_.setPixelSize(std::max(6, int(markFont_.pixelSize() * 0.7)));
    const double markWidth = std::ceil(QFontMetricsF(markFont_).horizontalAdvance(QStringLiteral("00"))) + 4;
    LayoutMetrics layout;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const double width = memo_text::drawnAsMark(byte) ? markWidth
                                                          : metrics.horizontalAdvance(memo_text::drawnCharacter(byte));
        layout.advance[std::size_t(b)] = subpixelsNearest(width);
    }
    layout.tabWidth = std::max(Subpixels(1), subpixelsNearest(metrics.averageCharWidth() * 8));
    layout.wrapWidth = wrapWidth();
    rowHeight_ =
        rowHeightPixels(int(std::ceil(metrics.ascent())), int(std::ceil(metrics.descent())));
    ascent_ = int(std::ceil(metrics.ascent()));
    rows_->setMetrics(layout);
}

Subpixels MemoWidget::wrapWidth() const
{
    return subpixelsIn(std::max(1, textArea().width() - 2 * textMarginPixels));
}

QRect MemoWidget::textArea() const
{
    return contentsRect();
}

int MemoWidget::xOnScreen(Subpixels layoutX) const
{
    return textArea().left() + textMarginPixels + wholePixelsIn(layoutX);
}

Subpixels MemoWidget::layoutX(int screenX) const
{
    return subpixelsIn(screenX - textArea().left() - textMarginPixels);
}

int MemoWidget::fullyShownRowCount() const
{
    return std::max(1, (textArea().height() - textMarginPixels) / rowHeight_);
}

int MemoWidget::shownRowCount() const
{
    const int height = std::max(0, textArea().height() - textMarginPixels);
    return std::max(1, (height + rowHeight_ - 1) / rowHeight_);
}

QRect MemoWidget::characterRect(ByteOffset offset)
{
    offset = editor_->document().clamp(offset);
    return rectInRow(rows_->rowOf(offset), offset);
}

// Where offset is drawn in row, and the byte after it: nothing when the row is not shown.
QRect MemoWidget::rectInRow(DisplayRow row, ByteOffset offset)
{
    const auto shown = rows_->shownRows(std::size_t(shownRowCount()));
    const auto at = std::find_if(shown.begin(), shown.end(),
                                 [row](const RowSpan& span) { return span.row == row; });
    if (at == shown.end())
        return QRect();
    const int top = textArea().top() + textMarginPixels + int(at - shown.begin()) * rowHeight_;
    const int left = xOnScreen(rows_->xInRow(*at, offset));
    const ByteOffset next = std::min(offset + 1, at->end);
    const int right = next > offset ? xOnScreen(rows_->xInRow(*at, next)) : left;
    return QRect(left, top, std::max(1, right - left), rowHeight_);
}

QRect MemoWidget::caretRect()
{
    // A caret that ends a row is drawn at that row's end, not at the next row's start.
    const QRect character = rectInRow(editor_->caretRow(*rows_), editor_->selection().caret);
    return character.isNull() ? QRect() : QRect(character.left(), character.top(), 1, rowHeight_);
}

ByteOffset MemoWidget::offsetAt(QPoint point)
{
    return caretAt(point, false).offset;
}

// The row under a point, and the place a caret goes there; a caret past the end of a row that
// wraps inside a word goes after its last letter only where asked (caretPlace).
Layout::CaretPlace MemoWidget::caretAt(QPoint point, bool caretPlace)
{
    // The margin above the first shown row belongs to it; only above the edit area do the
    // rows above the view begin.
    const int fromFirstRow = point.y() - textArea().top() - textMarginPixels;
    const int index = fromFirstRow >= 0               ? fromFirstRow / rowHeight_
                      : point.y() >= textArea().top() ? 0
                                                      : -1 - (textArea().top() - point.y()) / rowHeight_;
    const Layout::RowWalk walk = rows_->rowsAway(rows_->firstShownRow(), index);
    if (walk.missing > 0) // below the last row, or above the first
        return {index > 0 ? rows_->span(walk.row).end : 0};
    if (caretPlace)
        return rows_->caretAt(walk.row, layoutX(point.x()));
    return {rows_->offsetAt(walk.row, layoutX(point.x()))};
}

QString MemoWidget::shownText() const
{
    const TextView text = editor_->text();
    QString out;
    out.reserve(qsizetype(text.size()));
    for (ByteOffset i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += QLatin1Char('\n');
            ++i;
        } else {
            out += memo_text::shownCharacter(text[i]);
        }
    }
    return out;
}

// ---- commands ------------------------------------------------------------------------------

// Memory that cannot be had for a command means the text cannot take it: the edit core has
// changed nothing by then.
void MemoWidget::perform(const std::function<void()>& command)
{
    if (LongWork::running())
        return; // the work reads the bytes where they lie
    dispatchGuarded([&command] { skrivia::text::refusingWhatMemoryCannotHold(command); });
}

void MemoWidget::showCaret()
{
    const ByteOffset caret = editor_->selection().caret;
    rows_->followCaret(editor_->caretEndsRow() && caret > 0 ? caret - 1 : caret,
                       std::size_t(std::max(1, shownRowCount() - 1)));
    restartBlink();
    update();
}

void MemoWidget::showStart()
{
    rows_->setFirstShownRow(DisplayRow{});
    restartBlink();
    update();
}

void MemoWidget::commandDone(bool changedText)
{
    showCaret();
    if (changedText)
        emit textChanged();
    emit selectionChanged();
}

namespace {

// The desktop's clipboard as the edit commands use it.
class DesktopClipboard final : public skrivia::edit::Clipboard {
public:
    explicit DesktopClipboard(const MemoWidget& memo) : memo_(memo) {}

    std::string pastedBytes() override
    {
        return memo_.bytesToInsert(QApplication::clipboard()->text());
    }

    void copyBytes(TextView bytes, std::size_t alongside) override
    {
        if (bytes.size() >= skrivia::text::weighedFrom)
            skrivia::text::checkRoomFor(memo_text::clipboardMemory(bytes) + alongside);
        QApplication::clipboard()->setText(memo_text::textForClipboard(bytes));
    }

private:
    const MemoWidget& memo_;
};

} // namespace

std::size_t MemoWidget::pageRows() const
{
    return std::size_t(std::max(1, shownRowCount() - 1));
}

void MemoWidget::run(KeyCommand command)
{
    DesktopClipboard clipboard(*this);
    const CommandResult result = runCommand(command, *editor_, *rows_, pageRows(), clipboard);
    commandDone(result.textChanged);
    if (result.selectionMade)
        updatePrimarySelection();
}

// Typed, pasted or dropped text as the document holds it; a large one that the memory cannot
// take is refused before it is converted.
std::string MemoWidget::bytesToInsert(const QString& text) const
{
    skrivia::text::checkRoomToInsert(std::size_t(text.size()), editor_->document().length());
    return memo_text::bytesFromInput(text);
}

void MemoWidget::insertInput(const QString& text)
{
    editor_->type(bytesToInsert(text));
    commandDone(true);
}

void MemoWidget::selectWordAt(ByteOffset offset)
{
    const Selection word = wordAround(editor_->document(), offset);
    editor_->select(word.anchor, word.caret);
}

void MemoWidget::updatePrimarySelection()
{
    QClipboard* clipboard = QApplication::clipboard();
    const Selection selection = editor_->selection();
    if (!clipboard->supportsSelection() || selection.empty() ||
        selection.length() > primarySelectionLimit)
        return;
    clipboard->setText(memo_text::textForClipboard(editor_->selectedBytes()), QClipboard::Selection);
}

// ---- focus, caret and timers -------------------------------------------------------------

void MemoWidget::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    restartBlink();
    update();
}

void MemoWidget::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    blink_.stop();
    update();
}

// The caret blinks at the desktop's rate, and stays on where the desktop wants no blinking.
void MemoWidget::restartBlink()
{
    caretShown_ = true;
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flashTime > 0)
        blink_.start(flashTime / 2, this);
    else
        blink_.stop();
}

void MemoWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == blink_.timerId()) {
        caretShown_ = !caretShown_;
        update(caretRect());
    } else if (event->timerId() == layoutAhead_.timerId()) {
        if (LongWork::running())
            return; // it may move the bytes that the work reads; the timer comes again
        // Then without a pause, one slice each time round the loop, between the input events.
        if (editor_->workAhead(*rows_, layoutAheadSlice))
            layoutAhead_.start(0, this);
        else
            layoutAhead_.stop();
    } else if (event->timerId() == dragScroll_.timerId()) {
        perform([this] {
            rows_->scrollRows(lastDragPoint_.y() < textArea().top() ? -1 : 1);
            dragSelectionTo(lastDragPoint_);
        });
    } else {
        QFrame::timerEvent(event);
    }
}

