// The edit area's input: keys through the edit core's key map, input methods, the mouse, the
// right-click menu and drops, each through the one guarded entry.
#include "MemoWidget.h"

#include "MemoContextMenu.h"
#include "MemoText.h"
#include "edit/CaretMoves.h"
#include "edit/Editor.h"
#include "edit/KeyMap.h"
#include "edit/Layout.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

namespace {

using namespace skrivia::edit;

constexpr int dragScrollInterval = 50; // milliseconds between rows scrolled by a drag

bool printable(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() != 0x7F;
    });
}

} // namespace

// ---- keyboard ------------------------------------------------------------------------------

namespace {

std::optional<skrivia::edit::Key> keyOf(int qtKey)
{
    using skrivia::edit::Key;
    switch (qtKey) {
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_Home: return Key::Home;
    case Qt::Key_End: return Key::End;
    case Qt::Key_PageUp: return Key::PageUp;
    case Qt::Key_PageDown: return Key::PageDown;
    case Qt::Key_Backspace: return Key::Backspace;
    case Qt::Key_Delete: return Key::Delete;
    case Qt::Key_Insert: return Key::Insert;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Return;
    case Qt::Key_A: return Key::A;
    case Qt::Key_C: return Key::C;
    case Qt::Key_M: return Key::M;
    case Qt::Key_V: return Key::V;
    case Qt::Key_X: return Key::X;
    case Qt::Key_Y: return Key::Y;
    case Qt::Key_Z: return Key::Z;
    default: return std::nullopt;
    }
}

skrivia::edit::Modifiers modifiersOf(Qt::KeyboardModifiers held)
{
    using namespace skrivia::edit;
    return Modifiers((held & Qt::ShiftModifier ? Shift : NoModifier) |
                     (held & Qt::ControlModifier ? Control : NoModifier) |
                     (held & Qt::AltModifier ? Alt : NoModifier));
}

} // namespace

bool MemoWidget::runKeyCommand(const QKeyEvent* event)
{
    const auto key = keyOf(event->key());
    const auto command = key ? commandFor(*key, modifiersOf(event->modifiers() & ~Qt::KeypadModifier))
                             : std::nullopt;
    if (command)
        run(*command);
    return command.has_value();
}

void MemoWidget::keyPressEvent(QKeyEvent* event)
{
    perform([&] { handleKey(event); });
}

void MemoWidget::handleKey(QKeyEvent* event)
{
    if (runKeyCommand(event))
        return;
    if (event->key() == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        // The right-click menu from the keyboard, at the caret, as the Menu key gives it.
        const QPoint at = caretRect().isNull() ? textArea().topLeft() : caretRect().bottomLeft();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
        contextMenuEvent(&menu);
        return;
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        // Tab inserts nothing; with no other control in the window the focus stays here.
        event->ignore();
        return;
    }
    // Text from a key: AltGr may come as Ctrl+Alt; a Ctrl or an Alt shortcut alone never types,
    // so that Alt+A, meant for a menu, leaves the text alone.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    const bool typesText = control == alt;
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
    const Layout::CaretPlace place = caretAt(event->position().toPoint());
    const ByteOffset offset = place.offset;
    if (event->button() == Qt::LeftButton) {
        const ByteOffset anchor =
            event->modifiers() & Qt::ShiftModifier ? editor_->selection().anchor : offset;
        editor_->select(anchor, offset, place.endsRow);
        dragging_ = true;
        wordDrag_.reset();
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
    editor_->dragTo(caretAt(point), wordDrag_);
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
    wordDrag_.reset();
    dragScroll_.stop();
    perform([this] { updatePrimarySelection(); });
}

void MemoWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    perform([&] {
        selectWordAt(offsetAt(event->position().toPoint()));
        wordDrag_ = editor_->selection();
        dragging_ = true; // the button is still down: a drag from here goes by words
        lastDragPoint_ = event->position().toPoint();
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
        perform([&] { rows_->scrollRows(-3L * notches, std::size_t(fullyShownRowCount())); });
        update();
    }
    event->accept();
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
