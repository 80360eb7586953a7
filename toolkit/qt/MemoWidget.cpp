#include "MemoWidget.h"

#include "MemoAccessible.h"
#include "MemoContextMenu.h"
#include "MemoText.h"
#include "Dispatch.h"
#include "edit/CaretMoves.h"
#include "edit/Editor.h"
#include "edit/Layout.h"
#include "text/AvailableMemory.h"
#include "text/Error.h"
#include "text/LoadCost.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTimerEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

using namespace skrivia::edit;

// The layout counts in 64ths of a pixel, so that a row of fractional advances adds up where
// the font puts its glyphs.
constexpr int subpixels = 64;
constexpr int margin = 4;                     // pixels between the border and the text
constexpr int dragScrollInterval = 50;        // milliseconds between rows scrolled by a drag
constexpr std::size_t primarySelectionLimit = std::size_t(16) << 20; // bytes

bool printable(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() != 0x7F;
    });
}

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
    LayoutMetrics layout;
    for (int b = 0; b < 256; ++b) {
        const QChar shown = memo_text::shownCharacter(static_cast<unsigned char>(b));
        layout.advance[std::size_t(b)] = int(std::lround(metrics.horizontalAdvance(shown) * subpixels));
    }
    layout.tabWidth = std::max(1, int(std::lround(metrics.averageCharWidth() * 8 * subpixels)));
    layout.wrapWidth = wrapWidth();
    rowHeight_ = std::max(1, int(std::ceil(metrics.lineSpacing())));
    ascent_ = int(std::ceil(metrics.ascent()));
    rows_->setMetrics(layout);
}

int MemoWidget::wrapWidth() const
{
    return std::max(1, textArea().width() - 2 * margin) * subpixels;
}

QRect MemoWidget::textArea() const
{
    return contentsRect();
}

int MemoWidget::xOnScreen(int x) const
{
    return textArea().left() + margin + x / subpixels;
}

int MemoWidget::layoutX(int screenX) const
{
    return (screenX - textArea().left() - margin) * subpixels;
}

int MemoWidget::shownRowCount() const
{
    const int height = std::max(0, textArea().height() - margin);
    return std::max(1, (height + rowHeight_ - 1) / rowHeight_);
}

QRect MemoWidget::characterRect(ByteOffset offset)
{
    offset = editor_->document().clamp(offset);
    const DisplayRow row = rows_->rowOf(offset);
    const auto shown = rows_->shownRows(std::size_t(shownRowCount()));
    const auto at = std::find_if(shown.begin(), shown.end(),
                                 [row](const RowSpan& span) { return span.row == row; });
    if (at == shown.end())
        return QRect();
    const int top = textArea().top() + margin + int(at - shown.begin()) * rowHeight_;
    const int left = xOnScreen(rows_->xInRow(*at, offset));
    const ByteOffset next = std::min(offset + 1, at->end);
    const int right = next > offset ? xOnScreen(rows_->xInRow(*at, next)) : left;
    return QRect(left, top, std::max(1, right - left), rowHeight_);
}

QRect MemoWidget::caretRect()
{
    const QRect character = characterRect(editor_->selection().caret);
    return character.isNull() ? QRect() : QRect(character.left(), character.top(), 1, rowHeight_);
}

ByteOffset MemoWidget::offsetAt(QPoint point)
{
    const int index = (point.y() - textArea().top() - margin) / rowHeight_ -
                      (point.y() < textArea().top() + margin ? 1 : 0);
    DisplayRow row = rows_->firstShownRow();
    for (int i = 0; i < index; ++i) {
        const auto below = rows_->rowBelow(row);
        if (!below)
            return rows_->span(row).end;
        row = *below;
    }
    for (int i = 0; i > index; --i) {
        const auto above = rows_->rowAbove(row);
        if (!above)
            return 0;
        row = *above;
    }
    return rows_->offsetAt(row, layoutX(point.x()));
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

// ---- painting ------------------------------------------------------------------------------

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

// Runs of characters between TABs, each drawn where the layout puts its first byte.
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
        run += memo_text::shownCharacter(byte);
    }
    flush(row.end);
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

// ---- commands ------------------------------------------------------------------------------

// Memory that cannot be had for a command means the text cannot take it: the edit core has
// changed nothing by then.
void MemoWidget::perform(const std::function<void()>& command)
{
    dispatchGuarded([&command] {
        try {
            command();
        } catch (const std::bad_alloc&) {
            throw skrivia::text::Error("Text exceeds memo capacity");
        }
    });
}

void MemoWidget::showCaret()
{
    rows_->followCaret(editor_->selection().caret, std::size_t(std::max(1, shownRowCount() - 1)));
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

void MemoWidget::undo()
{
    commandDone(editor_->undo());
}

void MemoWidget::redo()
{
    commandDone(editor_->redo());
}

void MemoWidget::deleteSelection()
{
    if (editor_->selection().empty())
        return;
    editor_->deleteForward();
    commandDone(true);
}

void MemoWidget::selectAll()
{
    editor_->selectAll();
    commandDone(false);
    updatePrimarySelection();
}

// An insert holds its bytes, their copy in the undo step, and, where the buffer must grow, the
// old buffer beside a larger one. A large one that the memory cannot take is refused before it
// is converted, rather than left to the system to end the program.
std::string MemoWidget::bytesToInsert(const QString& text) const
{
    constexpr std::size_t checkedFrom = std::size_t(1) << 20; // characters
    const auto characters = std::size_t(text.size());
    if (characters >= checkedFrom) {
        const std::size_t length = editor_->document().length();
        // CR LF for each break at most doubles the bytes.
        const std::size_t needed = 3 * characters + length + std::max(2 * characters, length / 4);
        if (needed > skrivia::text::loadRoom(skrivia::text::availableMemory()))
            throw skrivia::text::Error("Text exceeds memo capacity");
    }
    return memo_text::bytesFromInput(text);
}

void MemoWidget::copy()
{
    if (!editor_->selection().empty())
        QApplication::clipboard()->setText(memo_text::textForClipboard(editor_->selectedBytes()));
}

void MemoWidget::cut()
{
    if (editor_->selection().empty())
        return;
    const std::string bytes = editor_->cut();
    QApplication::clipboard()->setText(memo_text::textForClipboard(bytes));
    commandDone(true);
}

void MemoWidget::paste()
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    editor_->replaceSelection(bytesToInsert(text));
    commandDone(true);
}

void MemoWidget::insertInput(const QString& text)
{
    editor_->type(bytesToInsert(text));
    commandDone(true);
}

void MemoWidget::moveCaret(CaretMove how, bool extend)
{
    editor_->move(how, extend, *rows_, std::size_t(std::max(1, shownRowCount() - 1)));
    commandDone(false);
    if (extend)
        updatePrimarySelection();
}

void MemoWidget::deleteWord(bool backward)
{
    if (editor_->selection().empty())
        editor_->move(backward ? CaretMove::WordLeft : CaretMove::WordRight, true, *rows_);
    if (backward)
        editor_->deleteBackward();
    else
        editor_->deleteForward();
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

// ---- keyboard ------------------------------------------------------------------------------

bool MemoWidget::handleCommandKey(QKeyEvent* event)
{
    if (event == QKeySequence::Undo) {
        undo();
    } else if (event == QKeySequence::Redo ||
               (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier)) {
        redo();
    } else if (event == QKeySequence::Copy ||
               (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ControlModifier)) {
        copy();
    } else if (event == QKeySequence::Cut ||
               (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ShiftModifier)) {
        cut();
    } else if (event == QKeySequence::Paste ||
               (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ShiftModifier)) {
        paste();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else {
        return false;
    }
    return true;
}

bool MemoWidget::handleMoveKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool extend = modifiers & Qt::ShiftModifier;
    const bool control = modifiers & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        moveCaret(control ? CaretMove::WordLeft : CaretMove::CharacterLeft, extend);
        return true;
    case Qt::Key_Right:
        moveCaret(control ? CaretMove::WordRight : CaretMove::CharacterRight, extend);
        return true;
    case Qt::Key_Up:
        moveCaret(CaretMove::RowUp, extend);
        return true;
    case Qt::Key_Down:
        moveCaret(CaretMove::RowDown, extend);
        return true;
    case Qt::Key_Home:
        moveCaret(control ? CaretMove::DocumentStart : CaretMove::RowStart, extend);
        return true;
    case Qt::Key_End:
        moveCaret(control ? CaretMove::DocumentEnd : CaretMove::RowEnd, extend);
        return true;
    case Qt::Key_PageUp:
        moveCaret(CaretMove::PageUp, extend);
        return true;
    case Qt::Key_PageDown:
        moveCaret(CaretMove::PageDown, extend);
        return true;
    default:
        return false;
    }
}

void MemoWidget::keyPressEvent(QKeyEvent* event)
{
    perform([&] { handleKey(event); });
}

void MemoWidget::handleKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers & Qt::ControlModifier;
    if (handleCommandKey(event) || handleMoveKey(event))
        return;
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab inserts nothing; with no other control in the window the focus stays here.
        event->ignore();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (control || (modifiers & Qt::AltModifier))
            break;
        insertInput(QStringLiteral("\r\n")); // Shift+Enter too: a line break is CR LF
        return;
    case Qt::Key_Backspace:
        if (control) {
            deleteWord(true);
        } else {
            editor_->deleteBackward();
            commandDone(true);
        }
        return;
    case Qt::Key_Delete:
        if (control) {
            deleteWord(false);
        } else {
            editor_->deleteForward();
            commandDone(true);
        }
        return;
    default:
        break;
    }
    // Text from a key: AltGr may come as Ctrl+Alt, a plain Ctrl shortcut never types.
    const bool typesText = !control || (modifiers & Qt::AltModifier);
    if (typesText && printable(event->text())) {
        insertInput(event->text());
        return;
    }
    event->ignore();
}

void MemoWidget::inputMethodEvent(QInputMethodEvent* event)
{
    preedit_ = event->preeditString();
    event->accept();
    if (event->commitString().isEmpty()) {
        update();
        return;
    }
    perform([&] { insertInput(event->commitString()); });
}

QVariant MemoWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    auto* self = const_cast<MemoWidget*>(this);
    const Selection selection = editor_->selection();
    const Document& document = editor_->document();
    const LineNumber line = document.lineOf(selection.caret);
    const ByteOffset lineStart = document.lineStart(line);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return self->caretRect();
    case Qt::ImFont:
        return font();
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    case Qt::ImCursorPosition:
        return int(std::min<ByteOffset>(selection.caret - lineStart, 4096));
    case Qt::ImAnchorPosition:
        return int(std::min<ByteOffset>(
            std::clamp(selection.anchor, lineStart, document.lineEnd(line)) - lineStart, 4096));
    case Qt::ImSurroundingText: {
        const ByteOffset end = std::min(document.lineEnd(line), lineStart + 4096);
        return memo_text::textForClipboard(editor_->text().copy(lineStart, end));
    }
    case Qt::ImCurrentSelection:
        return selection.length() > 4096 ? QString()
                                         : memo_text::textForClipboard(editor_->selectedBytes());
    default:
        return QFrame::inputMethodQuery(query);
    }
}

// ---- mouse ---------------------------------------------------------------------------------

void MemoWidget::mousePressEvent(QMouseEvent* event)
{
    perform([&] { handleMousePress(event); });
}

void MemoWidget::handleMousePress(QMouseEvent* event)
{
    const ByteOffset offset = offsetAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        const ByteOffset anchor =
            event->modifiers() & Qt::ShiftModifier ? editor_->selection().anchor : offset;
        editor_->select(anchor, offset);
        dragging_ = true;
        lastDragPoint_ = event->position().toPoint();
        commandDone(false);
    } else if (event->button() == Qt::MiddleButton &&
               QApplication::clipboard()->supportsSelection()) {
        const QString text = QApplication::clipboard()->text(QClipboard::Selection);
        editor_->select(offset, offset);
        if (!text.isEmpty())
            editor_->replaceSelection(bytesToInsert(text));
        commandDone(!text.isEmpty());
    }
}

void MemoWidget::dragSelectionTo(QPoint point)
{
    editor_->select(editor_->selection().anchor, offsetAt(point));
    commandDone(false);
}

void MemoWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ || !(event->buttons() & Qt::LeftButton))
        return;
    lastDragPoint_ = event->position().toPoint();
    perform([this] { dragSelectionTo(lastDragPoint_); });
    const bool outside = lastDragPoint_.y() < textArea().top() || lastDragPoint_.y() > textArea().bottom();
    if (outside && !dragScroll_.isActive())
        dragScroll_.start(dragScrollInterval, this);
    else if (!outside)
        dragScroll_.stop();
}

void MemoWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    dragScroll_.stop();
    perform([this] { updatePrimarySelection(); });
}

void MemoWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    perform([&] {
        selectWordAt(offsetAt(event->position().toPoint()));
        commandDone(false);
        updatePrimarySelection();
    });
}

void MemoWidget::wheelEvent(QWheelEvent* event)
{
    // Three rows a notch, as a text box scrolls.
    wheelRemainder_ += event->angleDelta().y();
    const int notches = wheelRemainder_ / 120;
    wheelRemainder_ -= notches * 120;
    if (notches != 0) {
        perform([&] { rows_->scrollRows(-3L * notches); });
        update();
    }
    event->accept();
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
    } else if (event->timerId() == dragScroll_.timerId()) {
        perform([this] {
            rows_->scrollRows(lastDragPoint_.y() < textArea().top() ? -1 : 1);
            dragSelectionTo(lastDragPoint_);
        });
    } else {
        QFrame::timerEvent(event);
    }
}

// ---- menu and drops ------------------------------------------------------------------------

std::unique_ptr<QMenu> MemoWidget::createContextMenu()
{
    return memoContextMenu(*this);
}

void MemoWidget::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu = createContextMenu();
    menu->exec(event->globalPos());
}

void MemoWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void MemoWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void MemoWidget::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasText())
        return;
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
    perform([&] {
        const ByteOffset at = offsetAt(event->position().toPoint());
        const std::string bytes = bytesToInsert(event->mimeData()->text());
        editor_->select(at, at);
        editor_->replaceSelection(bytes);
        commandDone(true);
    });
}
