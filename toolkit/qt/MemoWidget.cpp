#include "MemoWidget.h"

#include "DesktopPaste.h"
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
#include "text/MemoryRoom.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

namespace {

using namespace skrivia::edit;

constexpr std::size_t primarySelectionLimit = std::size_t(16) << 20; // bytes
constexpr int paintAgainAfter = 100; // milliseconds after a frame dropped for want of memory

} // namespace

MemoWidget::MemoWidget(QWidget* parent)
    : QFrame(parent), view_(std::make_unique<EditView>()), pointer_(*view_)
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
    editor().addObserver(this);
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
    markFont_ = drawFont_;
    if (markFont_.pointSizeF() > 0)
        markFont_.setPointSizeF(markFont_.pointSizeF() * markFaceScale);
    else
        markFont_.setPixelSize(std::max(minimumMarkPixels, int(markFont_.pixelSize() * markFaceScale)));
    MeasuredFont measured;
    for (int b = 0; b < 256; ++b)
        measured.characterWidth[std::size_t(b)] =
            metrics.horizontalAdvance(memo_text::drawnCharacter(static_cast<unsigned char>(b)));
    measured.markLabelWidth = QFontMetricsF(markFont_).horizontalAdvance(QStringLiteral("00"));
    measured.averageCharacterWidth = metrics.averageCharWidth();
    measured.rowHeight =
        rowHeightPixels(int(std::ceil(metrics.ascent())), int(std::ceil(metrics.descent())));
    measured.ascent = int(std::ceil(metrics.ascent()));
    takeSize();
    view_->setFont(measured);
}

void MemoWidget::takeSize()
{
    view_->resize(textArea().width(), textArea().height());
}

QRect MemoWidget::textArea() const
{
    return contentsRect();
}

PixelPoint MemoWidget::inArea(QPoint point) const
{
    return {point.x() - textArea().left(), point.y() - textArea().top()};
}

QRect MemoWidget::inWidget(const PixelRect& rect) const
{
    if (rect.empty())
        return QRect();
    return QRect(textArea().left() + rect.left, textArea().top() + rect.top, rect.width(), rect.height());
}

int MemoWidget::fullyShownRowCount() const
{
    return view_->fullyShownRowCount();
}

int MemoWidget::shownRowCount() const
{
    return view_->shownRowCount();
}

QRect MemoWidget::characterRect(ByteOffset offset)
{
    return inWidget(view_->characterRect(offset));
}

QRect MemoWidget::caretRect()
{
    return inWidget(view_->caretRect());
}

ByteOffset MemoWidget::offsetAt(QPoint point)
{
    return view_->offsetAt(inArea(point));
}

QString MemoWidget::shownText() const
{
    const TextView text = editor().text();
    QString out;
    out.reserve(qsizetype(text.size()));
    for (ByteOffset i; i < text.end(); ++i) {
        if (text[i] == '\r' && i + 1 < text.end() && text[i + 1] == '\n') {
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

// The one catch for everything Qt delivers to the widget: keys, the mouse, input methods and
// their queries, drops, timers, paint and resize. Input that fails shows the error box with the
// text as it was. What the system asks without the user (a paint, a resize, an input method's
// query) and fails answers nothing and shows nothing: the frame is dropped, and the widget
// paints again a little later, taking its size anew.
bool MemoWidget::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    bool handled = true;
    try {
        skrivia::text::refusingWhatMemoryCannotHold([&] { handled = QFrame::event(event); });
    } catch (...) {
        if (type == QEvent::Paint || type == QEvent::Resize || type == QEvent::InputMethodQuery) {
            paintAgain_.start(paintAgainAfter, this);
            return true;
        }
        const std::exception_ptr error = std::current_exception();
        try {
            dispatchGuarded([&error] { std::rethrow_exception(error); });
        } catch (...) {
            // Not even the error box could be had: the command is refused, and nothing more.
        }
    }
    return handled;
}

void MemoWidget::showCaret()
{
    view_->followCaret();
    restartBlink();
    update();
}

void MemoWidget::showStart()
{
    view_->showStart();
    restartBlink();
    update();
}

// Whatever changed the text or the selection is drawn anew; where the view scrolls is for the
// command to say.
void MemoWidget::editorChanged(const EditorChange& change) noexcept
{
    if (change.selection)
        restartBlink();
    update();
    if (change.text)
        emit textChanged();
    if (change.selection)
        emit selectionChanged();
}

namespace {

// The desktop's clipboard as the edit commands use it.
class DesktopClipboard final : public skrivia::edit::Clipboard {
public:
    explicit DesktopClipboard(const MemoWidget& memo) : memo_(memo) {}

    std::string pastedBytes() override
    {
        return desktop_paste::offeredBytes(QClipboard::Clipboard, memo_.editor().document().size());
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

void MemoWidget::run(KeyCommand command)
{
    DesktopClipboard clipboard(*this);
    const CommandResult result = view_->run(command, clipboard);
    showCaret();
    if (result.selectionMade)
        updatePrimarySelection();
}

// Typed, pasted or dropped text as the document holds it; a large one that the memory cannot
// take is refused before it is converted.
std::string MemoWidget::bytesToInsert(const QString& text) const
{
    return desktop_paste::bytesOfText(text, editor().document().size());
}

void MemoWidget::insertInput(const QString& text)
{
    editor().type(bytesToInsert(text));
    showCaret();
}

void MemoWidget::updatePrimarySelection()
{
    QClipboard* clipboard = QApplication::clipboard();
    const Selection selection = editor().selection();
    if (!clipboard->supportsSelection() || selection.empty() ||
        selection.length() > primarySelectionLimit)
        return;
    clipboard->setText(memo_text::textForClipboard(editor().selectedBytes()), QClipboard::Selection);
}

// ---- focus, caret and timers -------------------------------------------------------------

PointerSelection::Milliseconds MemoWidget::now()
{
    return QDeadlineTimer::current().deadline(); // the monotonic clock's
}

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
        if (view_->idleSlice())
            layoutAhead_.start(0, this);
        else
            layoutAhead_.stop();
    } else if (event->timerId() == paintAgain_.timerId()) {
        paintAgain_.stop();
        update();
    } else if (event->timerId() == dragScroll_.timerId()) {
        pointer_.tick(now());
        update();
    } else {
        QFrame::timerEvent(event);
    }
}

