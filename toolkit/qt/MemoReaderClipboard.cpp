#include "MemoReaderClipboard.h"

#include "MemoCharacters.h"
#include "MemoText.h"
#include "MemoWidget.h"
#include "edit/Editor.h"

#include <QApplication>
#include <QClipboard>

#include <algorithm>

MemoReaderClipboard& MemoReaderClipboard::of(MemoWidget& memo)
{
    auto* made = memo.findChild<MemoReaderClipboard*>(QString(), Qt::FindDirectChildrenOnly);
    return made ? *made : *new MemoReaderClipboard(memo);
}

MemoReaderClipboard::MemoReaderClipboard(MemoWidget& memo) : QObject(&memo), memo_(memo)
{
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &MemoReaderClipboard::clipboardChanged);
}

void MemoReaderClipboard::answered(int start, int end, const QString& answer)
{
    if (asked_ && asked_->removed)
        return; // a cut is under way: what it asked stands
    if (!asked_) // forgotten once the events of this turn are done, as the next turn begins
        QMetaObject::invokeMethod(this, &MemoReaderClipboard::forget, Qt::QueuedConnection);
    asked_ = Asked{start, end, answer, std::nullopt};
}

void MemoReaderClipboard::beforeDelete(int start, int end)
{
    if (asked_ && !asked_->removed && asked_->start == start && asked_->end == end)
        asked_->removed = clipboardText(start, end);
}

// The characters [start, end) as the edit area's own copy puts them on the clipboard.
QString MemoReaderClipboard::clipboardText(int start, int end) const
{
    using namespace memo_characters;
    const skrivia::edit::Document& document = memo_.editor().document();
    const std::size_t count = characterCount(document);
    const std::size_t to = end < 0 ? count : std::min<std::size_t>(std::size_t(end), count);
    const std::size_t from = std::min<std::size_t>(std::size_t(std::max(start, 0)), to);
    return memo_text::textForClipboard(
        memo_.editor().text().copy(byteOf(document, from), byteOf(document, to)));
}

// The bridge has put on the clipboard the text it was given: the range's own text goes there
// instead, once the bridge's call is done.
void MemoReaderClipboard::clipboardChanged()
{
    if (!asked_ || QApplication::clipboard()->text() != asked_->answer)
        return;
    const Asked asked = *std::exchange(asked_, std::nullopt);
    memo_.perform([&] {
        QString exact = asked.removed ? *asked.removed : clipboardText(asked.start, asked.end);
        QMetaObject::invokeMethod(
            this, [exact = std::move(exact)] { QApplication::clipboard()->setText(exact); },
            Qt::QueuedConnection);
    });
}

void MemoReaderClipboard::forget()
{
    asked_.reset();
}
