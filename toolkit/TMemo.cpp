#include "TMemo.h"

#include "MemoEdit.h"
#include "MemoText.h"
#include "NativePath.h"
#include "text/Error.h"
#include "text/LineBreaks.h"
#include "text/TextFile.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <new>

namespace {

[[noreturn]] void exceedsCapacity()
{
    throw skrivia::text::Error("Text exceeds memo capacity");
}

// Qt wraps a run that offers no break opportunity in time that grows with the square of its
// length: a loaded megabyte without a space took half a minute. Breaking lines anywhere takes
// time in proportion to the text, and a run this long could never wrap at a word anyway.
constexpr qsizetype longestWordWrapped = 1024;

bool hasRunTooLongToWrapAtWords(QStringView display)
{
    qsizetype run = 0;
    for (const QChar c : display) {
        run = c == u' ' || c == u'\t' || c == u'\n' ? 0 : run + 1;
        if (run > longestWordWrapped)
            return true;
    }
    return false;
}

} // namespace

TMemo::TMemo(QWidget* clientArea) : QObject(clientArea), edit_(new MemoEdit(clientArea))
{
    connect(edit_->document(), &QTextDocument::contentsChange, this, [this] { text_.reset(); });
    edit_->setFocus();
}

QWidget* TMemo::widget() const
{
    return edit_;
}

std::string TMemo::Text() const
{
    if (!text_)
        text_ = memo_text::fromDisplay(edit_->document()->toRawText());
    return *text_;
}

// Each block after the first stands for one CR LF: two bytes where the widget has one character.
qint64 TMemo::byteLength() const
{
    const QTextDocument* doc = edit_->document();
    return qint64(doc->characterCount() - 1) + (doc->blockCount() - 1);
}

int TMemo::positionOf(qint64 offset) const
{
    const QTextDocument* doc = edit_->document();
    if (offset <= 0)
        return 0;
    // The last block whose first byte is at or before the offset.
    int low = 0;
    int high = doc->blockCount() - 1;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + qint64(mid) <= offset)
            low = mid;
        else
            high = mid - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(low);
    const qint64 intoBlock = offset - (block.position() + qint64(low));
    return block.position() + int(std::min<qint64>(intoBlock, block.length() - 1));
}

qint64 TMemo::offsetOf(int position) const
{
    return position + qint64(edit_->document()->findBlock(position).blockNumber());
}

void TMemo::setText(std::string_view bytes)
{
    if (qint64(bytes.size()) == byteLength() && Text() == bytes)
        return;
    QTextCursor cursor(edit_->document());
    cursor.select(QTextCursor::Document);
    replaceWithinCapacity(cursor, bytes, byteLength());
    cursor.setPosition(0);
    edit_->setTextCursor(cursor);
    edit_->verticalScrollBar()->setValue(0);
}

void TMemo::setSelText(std::string_view bytes)
{
    QTextCursor cursor = edit_->textCursor();
    replaceWithinCapacity(cursor, bytes, SelLength());
    edit_->setTextCursor(cursor);
    edit_->ensureCursorVisible();
}

// The widget's copy of the bytes is made before the text is touched, so that running out of
// memory leaves the text as it was.
void TMemo::replaceWithinCapacity(QTextCursor& cursor, std::string_view bytes, qint64 replacedBytes)
{
    if (qint64(bytes.size()) > qint64(capacity_) - (byteLength() - replacedBytes))
        exceedsCapacity();
    QString display;
    try {
        display = memo_text::toDisplay(bytes);
    } catch (const std::bad_alloc&) {
        exceedsCapacity();
    }
    // Set before the insert, so that the new text is laid out the cheap way; set back only
    // after a whole new text is in, so that the old one is not laid out again the slow way.
    const bool wrapAnywhere = hasRunTooLongToWrapAtWords(display);
    const bool replacesAll = replacedBytes == byteLength();
    if (wrapAnywhere)
        edit_->setWordWrapMode(QTextOption::WrapAnywhere);
    cursor.beginEditBlock();
    cursor.insertText(display);
    cursor.endEditBlock();
    if (!wrapAnywhere && replacesAll)
        edit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

qint64 TMemo::SelStart() const
{
    return offsetOf(edit_->textCursor().selectionStart());
}

qint64 TMemo::SelLength() const
{
    const QTextCursor cursor = edit_->textCursor();
    return offsetOf(cursor.selectionEnd()) - offsetOf(cursor.selectionStart());
}

void TMemo::setSelStart(qint64 offset)
{
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(positionOf(offset));
    edit_->setTextCursor(cursor);
}

void TMemo::setSelLength(qint64 count)
{
    const qint64 start = SelStart();
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(positionOf(start));
    cursor.setPosition(positionOf(start + count), QTextCursor::KeepAnchor);
    edit_->setTextCursor(cursor);
    edit_->ensureCursorVisible();
}

void TMemo::SetFocus()
{
    edit_->window()->activateWindow();
    edit_->setFocus(Qt::OtherFocusReason);
}

void TMemo::LoadFromFile(const QString& path)
{
    std::string text;
    try {
        auto file = skrivia::text::readTextFile(nativePath(path), capacity_);
        if (file.exceedsLimit)
            exceedsCapacity();
        text = skrivia::text::convertLineBreaks(file.bytes);
    } catch (const std::bad_alloc&) {
        exceedsCapacity();
    }
    if (text.size() > capacity_)
        exceedsCapacity();
    setText(text);
}

void TMemo::SaveToFile(const QString& path) const
{
    skrivia::text::writeTextFile(nativePath(path), Text());
}

bool TMemo::applyProperty(const QString& name, const DescriptionValue& value)
{
    if (name == QLatin1String("Left")) {
        edit_->move(intValue(value), edit_->y());
    } else if (name == QLatin1String("Top")) {
        edit_->move(edit_->x(), intValue(value));
    } else if (name == QLatin1String("Width")) {
        edit_->resize(intValue(value), edit_->height());
    } else if (name == QLatin1String("Height")) {
        edit_->resize(edit_->width(), intValue(value));
    } else if (name == QLatin1String("FontName")) {
        QFont f = edit_->font();
        f.setFamily(stringValue(value));
        edit_->setFont(f);
    } else if (name == QLatin1String("FontHeight")) {
        QFont f = edit_->font();
        f.setPixelSize(intValue(value));
        edit_->setFont(f);
    } else {
        return false;
    }
    return true;
}
