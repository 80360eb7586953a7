// The edit area's input: keys through the edit core's key map, input methods, the mouse, the
// right-click menu and drops. Each comes through the widget's one guarded entry (event()), so
// a handler here raises what fails and never catches.
#include "MemoWidget.h"

#include "DesktopPaste.h"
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

// True only for a non-empty text in which every UTF-16 unit is at least 0x20 and is not DEL. For
// example, "é" passes, while the "\r", "\t" or "\x08" that Return, Tab or Backspace carry fails,
// so those keys never insert their control character as text.
bool printable(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() != 0x7F;
    });
}

} // namespace

// ---- keyboard ------------------------------------------------------------------------------

namespace {

// Maps only the keys the edit core's key map names; both Return and the keypad's Enter become one
// Return. Any other key gives nullopt, so runKeyCommand reports false and handleKey goes on to the
// menu key, Tab and typing.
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

// Keeps Shift, Control and Alt only; any other modifier Qt reports, such as Meta, is dropped, so
// Meta+Left reaches the key map as a plain Left.
skrivia::edit::Modifiers modifiersOf(Qt::KeyboardModifiers held)
{
    using namespace skrivia::edit;
    return Modifiers((held & Qt::ShiftModifier ? Shift : NoModifier) |
                     (held & Qt::ControlModifier ? Control : NoModifier) |
                     (held & Qt::AltModifier ? Alt : NoModifier));
}

} // namespace

// Returns true only when commandFor gave a command for the key and its modifiers, after that
// command has run; the event then stays accepted and goes no further.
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
    handleKey(event);
}

void MemoWidget::handleKey(QKeyEvent* event)
{
    // A mapped command wins over typing, so a key the map knows is never also inserted as its
    // text.
    if (runKeyCommand(event))
        return;
    // Matches Shift alone once the keypad flag is dropped, so Ctrl+Shift+F10 is not the menu key.
    if (event->key() == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        // The right-click menu from the keyboard, at the caret, as the Menu key gives it.
        const QPoint at = caretRect().isNull() ? textArea().topLeft() : caretRect().bottomLeft();
        // A null caret rectangle puts the menu at the text area's top-left corner. The event lives
        // on the stack because contextMenuEvent runs the menu modally and returns only once it has
        // closed.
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
    // True when both Ctrl and Alt are held or neither is: Ctrl+Alt+Q that yields "@" types, while
    // Alt+A or Ctrl+B does not.
    const bool typesText = control == alt;
    if (typesText && printable(event->text())) {
        insertInput(event->text());
        return;
    }
    // Ignoring hands the key on to the parent widgets, so a key that is neither mapped nor typed
    // can still reach the window's shortcuts.
    event->ignore();
}

void MemoWidget::inputMethodEvent(QInputMethodEvent* event)
{
    // Stored before the commit is looked at, so an empty preedit string also clears the
    // composition drawn at the caret.
    preedit_ = event->preeditString();
    event->accept();
    // With nothing committed only the drawn composition changed, so a repaint is all that is
    // needed; a commit goes through insertInput like a typed key.
    if (event->commitString().isEmpty()) {
        update();
        return;
    }
    insertInput(event->commitString());
}

// Qt declares this const, but caretRect is not, hence the const_cast. Every position is in bytes
// from the start of the caret's line and capped at 4096. For example, with lineStart 100 and
// lineEnd 180, an anchor of 40 is clamped to 100 and gives 0, and an anchor of 500 gives 80.
QVariant MemoWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    auto* self = const_cast<MemoWidget*>(this);
    const Selection selection = editor().selection();
    const Document& document = editor().document();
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
        return int(std::min<std::size_t>(selection.caret - lineStart, 4096));
    case Qt::ImAnchorPosition:
        return int(std::min<std::size_t>(
            std::clamp(selection.anchor, lineStart, document.lineEnd(line)) - lineStart, 4096));
    case Qt::ImSurroundingText: {
        const ByteOffset end = std::min(document.lineEnd(line), lineStart + 4096);
        return memo_text::textForClipboard(editor().text().copy(lineStart, end));
    }
    case Qt::ImCurrentSelection:
        // A selection longer than 4096 bytes is reported as empty rather than copied out.
        return selection.length() > 4096 ? QString()
                                         : memo_text::textForClipboard(editor().selectedBytes());
    default:
        return QFrame::inputMethodQuery(query);
    }
}

// ---- mouse ---------------------------------------------------------------------------------

void MemoWidget::mousePressEvent(QMouseEvent* event)
{
    handleMousePress(event);
}

void MemoWidget::handleMousePress(QMouseEvent* event)
{
    // Converts to the text area's pixels, which the pointer selection and the view work in. Left
    // presses pass whether Shift is held; other buttons, apart from a middle press on a desktop
    // with a selection clipboard, do nothing here.
    const PixelPoint point = inArea(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        pointer_.press(point, event->modifiers() & Qt::ShiftModifier);
        showCaret();
    } else if (event->button() == Qt::MiddleButton &&
               QApplication::clipboard()->supportsSelection()) {
        // The desktop's selection clipboard, pasted where the middle button is; the caret stays
        // where it was when the text cannot be had.
        const std::string bytes =
            desktop_paste::offeredBytes(QClipboard::Selection, editor().document().size());
        // The bytes are fetched before the caret moves, so when the fetch raises, the selection
        // stays as it was.
        const ByteOffset offset = view_->caretAt(point).offset;
        editor().select(offset, offset);
        if (!bytes.empty())
            editor().replaceSelection(bytes);
        showCaret();
    }
}

// The timer runs while the drag holds the pointer above or below the text area.
void MemoWidget::followDragScroll()
{
    // Starts the timer only when it is not yet running, so moves during a drag do not keep
    // restarting its interval. It stops as soon as the pointer is back over the text.
    if (pointer_.autoScrolling() && !dragScroll_.isActive())
        dragScroll_.start(int(PointerSelection::autoScrollInterval), this);
    else if (!pointer_.autoScrolling())
        dragScroll_.stop();
}

void MemoWidget::mouseMoveEvent(QMouseEvent* event)
{
    // A move without the left button held, or without a drag begun by a press, changes nothing.
    if (!pointer_.dragging() || !(event->buttons() & Qt::LeftButton))
        return;
    pointer_.moveTo(inArea(event->position().toPoint()), now());
    followDragScroll();
    showCaret();
}

void MemoWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pointer_.release();
    // The release ends the drag, so followDragScroll stops the timer. The finished selection then
    // goes to the desktop's primary selection once, not on every move.
    followDragScroll();
    updatePrimarySelection();
}

void MemoWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pointer_.doubleClick(inArea(event->position().toPoint()));
    showCaret();
    updatePrimarySelection();
}

// The desktop's rows a notch.
void MemoWidget::wheelEvent(QWheelEvent* event)
{
    // Accepted even when the view cannot scroll, so the wheel never scrolls a parent; angleDelta
    // is in eighths of a degree, 120 for a usual notch. Repainting happens only when the view
    // reports that it moved.
    event->accept();
    if (view_->wheel(event->angleDelta().y(), WheelNotch{QApplication::wheelScrollLines()}))
        update();
}

// ---- menu and drops ------------------------------------------------------------------------

std::unique_ptr<QMenu> MemoWidget::createContextMenu()
{
    return memoContextMenu(*this);
}

void MemoWidget::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu = createContextMenu();
    // exec blocks until the menu closes, and the unique_ptr then destroys the menu.
    menu->exec(event->globalPos());
}

void MemoWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag without text is left refused, so the pointer shows that it cannot be dropped here.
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
    // Focus is taken so that the caret, which is drawn only with focus, shows where the drop
    // landed.
    setFocus(Qt::MouseFocusReason);
    const ByteOffset at = offsetAt(event->position().toPoint());
    const std::string bytes =
        desktop_paste::droppedBytes(*event->mimeData(), editor().document().size());
    editor().select(at, at);
    editor().replaceSelection(bytes);
    showCaret();
}
