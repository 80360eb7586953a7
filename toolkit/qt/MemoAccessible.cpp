#include "MemoAccessible.h"

#include "MemoCharacters.h"
#include "MemoReaderClipboard.h"
#include "MemoText.h"
#include "MemoWidget.h"
#include "edit/CaretMoves.h"
#include "edit/Editor.h"
#include "edit/Layout.h"
#include "edit/ReaderCharacters.h"
#include "edit/ReadingUnits.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

using namespace skrivia::edit;
using namespace memo_characters;

// The most characters one answer carries: what the bus takes in one message with room to
// spare, converted in a few milliseconds. A tool asks for the rest piece by piece.
constexpr std::size_t answeredCharacters = std::size_t(1) << 20;

// The one catch for a screen reader's questions, which the bridge asks of us from Qt's loop:
// one that cannot be answered (for memory that cannot be had) is answered with nothing, and
// the text is as it was. Its edits go through the edit area's own guard, which shows the error
// box.
template <typename Answer, typename Ask> Answer answerOr(Answer nothing, Ask&& ask) noexcept
{
    try {
        return ask();
    } catch (...) {
        return nothing;
    }
}

} // namespace

MemoAccessible::MemoAccessible(MemoWidget* widget)
    : QAccessibleWidget(widget, QAccessible::EditableText)
{
}

MemoWidget* MemoAccessible::memo() const
{
    return static_cast<MemoWidget*>(widget());
}

QAccessible::State MemoAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.editable = true;
    state.selectableText = true;
    return state;
}

void* MemoAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// ---- selection and caret -------------------------------------------------------------------

// The edit area holds one selection, or none when it is empty.
int MemoAccessible::selectionCount() const
{
    return memo()->editor().selection().empty() ? 0 : 1;
}

void MemoAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    const Selection selected = memo()->editor().selection();
    const Document& document = memo()->editor().document();
    if (selectionIndex != 0 || selected.empty()) {
        *startOffset = *endOffset = 0;
        return;
    }
    *startOffset = asInt(characterOf(document, selected.start()));
    *endOffset = asInt(characterOf(document, selected.end()));
}

void MemoAccessible::addSelection(int startOffset, int endOffset)
{
    selectCharacters(startOffset, endOffset); // the one selection there can be
}

void MemoAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    const int caret = cursorPosition();
    selectCharacters(caret, caret);
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        selectCharacters(startOffset, endOffset);
}

int MemoAccessible::cursorPosition() const
{
    return answerOr(0, [&] {
        return asInt(characterOf(memo()->editor().document(), memo()->editor().selection().caret));
    });
}

void MemoAccessible::setCursorPosition(int position)
{
    selectCharacters(position, position);
}

void MemoAccessible::selectCharacters(int anchor, int caret)
{
    MemoWidget& edit = *memo();
    edit.perform([&] {
        const Document& document = edit.editor().document();
        edit.editor().select(byteOf(document, readerCharacter(anchor)),
                             byteOf(document, readerCharacter(caret)));
        edit.showCaret();
    });
}

// A tool asks for a piece to be brought into view; the caret goes there, as a find does, and
// the view follows it.
void MemoAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    Q_UNUSED(endIndex);
    selectCharacters(startIndex, startIndex);
}

// ---- text ----------------------------------------------------------------------------------

int MemoAccessible::characterCount() const
{
    return asInt(characterEnd(memo()->editor().document()));
}

QString MemoAccessible::text(int startOffset, int endOffset) const
{
    return answerOr(QString(), [&] {
        const ReaderCharacter start = readerCharacter(startOffset);
        const ReaderCharacter asked = readerCharacter(endOffset < 0 ? INT_MAX : endOffset);
        const ReaderCharacter end = std::min(asked, start + answeredCharacters);
        const QString answer = textBetween(memo()->editor().document(), start, end);
        MemoReaderClipboard::of(*memo()).answered(startOffset, endOffset, answer);
        return answer;
    });
}

QString MemoAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One font and one colour for the whole text: nothing to tell.
    *startOffset = *endOffset = offset;
    return QString();
}

MemoAccessible::Range MemoAccessible::pieceAt(int character,
                                              QAccessible::TextBoundaryType boundary) const
{
    MemoWidget& edit = *memo();
    const Document& document = edit.editor().document();
    const int count = characterCount();
    const ByteOffset byte = byteOf(document, readerCharacter(character));
    const auto charactersOf = [&](ByteOffset from, ByteOffset to) {
        return Range{asInt(characterOf(document, from)), asInt(characterOf(document, to))};
    };
    const auto unitAt = [&](ReadingUnit unit) {
        const TextSpan span = TextUnits(document, edit.rows(), unit).around(byte);
        return charactersOf(span.start, span.end);
    };
    switch (boundary) {
    case QAccessible::CharBoundary:
        return Range{character, std::min(character + 1, count)};
    case QAccessible::WordBoundary: {
        // At the text's end: the word its last line ends with.
        const TextUnits words(document, edit.rows(), ReadingUnit::Word);
        const ByteOffset lineStart = document.lineStart(document.lineOf(byte));
        const bool atEnd = byte == document.length() && byte > lineStart;
        const TextSpan word = words.around(atEnd ? words.previous(byte) : byte);
        return charactersOf(std::max(word.start, lineStart), word.end);
    }
    case QAccessible::LineBoundary:
        return unitAt(ReadingUnit::Row);
    case QAccessible::SentenceBoundary: // the text has no sentences of its own: its lines
    case QAccessible::ParagraphBoundary:
        return unitAt(ReadingUnit::Line);
    case QAccessible::NoBoundary:
        break;
    }
    return Range{0, count};
}

MemoAccessible::Range MemoAccessible::pieceBefore(int character,
                                                  QAccessible::TextBoundaryType boundary) const
{
    const Range at = pieceAt(character, boundary);
    return at.start > 0 ? pieceAt(at.start - 1, boundary) : Range{0, 0};
}

MemoAccessible::Range MemoAccessible::pieceAfter(int character,
                                                 QAccessible::TextBoundaryType boundary) const
{
    const Range at = pieceAt(character, boundary);
    const int count = characterCount();
    return at.end < count ? pieceAt(at.end, boundary) : Range{count, count};
}

QString MemoAccessible::textOf(Range range, int* startOffset, int* endOffset) const
{
    *startOffset = range.start;
    *endOffset = range.end;
    return range.start < 0 ? QString() : text(range.start, range.end);
}

QString MemoAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                     int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = -1;
    return answerOr(QString(), [&] {
        const bool inText = offset >= 0 && offset <= characterCount();
        return textOf(inText ? pieceAt(offset, boundaryType) : Range{}, startOffset, endOffset);
    });
}

QString MemoAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = -1;
    return answerOr(QString(), [&] {
        const bool inText = offset >= 0 && offset <= characterCount();
        return textOf(inText ? pieceBefore(offset, boundaryType) : Range{}, startOffset, endOffset);
    });
}

QString MemoAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = -1;
    return answerOr(QString(), [&] {
        const bool inText = offset >= 0 && offset <= characterCount();
        return textOf(inText ? pieceAfter(offset, boundaryType) : Range{}, startOffset, endOffset);
    });
}

// ---- geometry ------------------------------------------------------------------------------

// The characters the shown rows hold, found once a turn of the event loop: a tool that asks for
// a range's extents asks for each of its characters in turn, and one outside the shown rows
// answers at once, with no row laid out to find where it would be.
MemoAccessible::Range MemoAccessible::shownCharacters() const
{
    if (!shownCharacters_) {
        MemoWidget& edit = *memo();
        const Document& document = edit.editor().document();
        const auto shown = edit.rows().shownRows(std::size_t(edit.shownRowCount()));
        shownCharacters_ = shown.empty() ? Range{0, 0}
                                         : Range{asInt(characterOf(document, shown.front().start)),
                                                 asInt(characterOf(document, shown.back().end))};
        QMetaObject::invokeMethod(
            &edit, [this] { shownCharacters_.reset(); }, Qt::QueuedConnection);
    }
    return *shownCharacters_;
}

QRect MemoAccessible::characterRect(int offset) const
{
    return answerOr(QRect(), [&] {
        const Range shown = shownCharacters();
        if (offset < shown.start || offset > shown.end)
            return QRect(); // not on screen now
        MemoWidget& edit = *memo();
        const QRect local =
            edit.characterRect(byteOf(edit.editor().document(), readerCharacter(offset)));
        if (local.isNull())
            return QRect(); // not on screen now
        return QRect(edit.mapToGlobal(local.topLeft()), local.size());
    });
}

int MemoAccessible::offsetAtPoint(const QPoint& point) const
{
    return answerOr(-1, [&] {
        MemoWidget& edit = *memo();
        const QPoint local = edit.mapFromGlobal(point);
        if (!edit.rect().contains(local))
            return -1;
        return asInt(characterOf(edit.editor().document(), edit.offsetAt(local)));
    });
}

// ---- editing -------------------------------------------------------------------------------

void MemoAccessible::insertText(int offset, const QString& text)
{
    replaceCharacters(offset, offset, text);
}

// A reader's cut comes this way too, between the bridge's question for the range's text and its
// copy of that to the clipboard: what the range holds is made ready for the clipboard first.
void MemoAccessible::deleteText(int startOffset, int endOffset)
{
    memo()->perform([&] {
        MemoReaderClipboard::of(*memo()).beforeDelete(startOffset, endOffset);
        replaceNow(startOffset, endOffset, std::string());
    });
}

void MemoAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    replaceCharacters(startOffset, endOffset, text);
}

void MemoAccessible::replaceCharacters(int start, int end, const QString& text)
{
    memo()->perform([&] { replaceNow(start, end, memo()->bytesToInsert(text)); });
}

void MemoAccessible::replaceNow(int start, int end, const std::string& bytes)
{
    MemoWidget& edit = *memo();
    const Document& document = edit.editor().document();
    const Selection was = edit.editor().selection();
    edit.editor().select(byteOf(document, readerCharacter(start)),
                         byteOf(document, readerCharacter(end)));
    try {
        edit.editor().replaceSelection(bytes);
    } catch (...) {
        edit.editor().select(was.anchor, was.caret);
        throw;
    }
    edit.showCaret();
}
