#include "MemoReaderClipboard.h"

#include "MemoCharacters.h"
#include "MemoText.h"
#include "MemoWidget.h"
#include "edit/Editor.h"
#include "text/MemoryRoom.h"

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
    if (!asked_) // forgotten once the events of this turn are done, as the next turn begins
        QMetaObject::invokeMethod(this, &MemoReaderClipboard::forget, Qt::QueuedConnection);
    asked_ = Asked{start, end, answer};
}

void MemoReaderClipboard::beforeDelete(int start, int end)
{
    if (!asked_ || asked_->start != start || asked_->end != end)
        return;
    cut_ = Cut{std::exchange(asked_, std::nullopt)->answer, std::nullopt};
    cut_->removed = clipboardText(start, end);
}

// The characters [start, end) as the edit area's own copy puts them on the clipboard, weighed
// as it weighs them: a range the memory cannot hold raises before anything is changed.
QString MemoReaderClipboard::clipboardText(int start, int end) const
{
    using namespace memo_characters;
    const skrivia::edit::Document& document = memo_.editor().document();
    const ReaderCharacter last = characterEnd(document);
    const ReaderCharacter to = end < 0 ? last : std::min(readerCharacter(end), last);
    const ReaderCharacter from = std::min(readerCharacter(start), to);
    const skrivia::edit::TextView bytes =
        memo_.editor().text().slice(byteOf(document, from), byteOf(document, to));
    if (bytes.size() >= skrivia::text::weighedFrom)
        skrivia::text::checkRoomFor(memo_text::clipboardMemory(bytes));
    return memo_text::textForClipboard(bytes);
}

// The bridge has put on the clipboard the text it was given: the range's own text goes there
// instead once the bridge's call is done, or nothing for a cut that removed nothing.
void MemoReaderClipboard::clipboardChanged()
{
    if (!cut_ && !asked_)
        return; // another program's text is not fetched for nothing
    const QString now = QApplication::clipboard()->text();
    if (cut_) {
        const Cut cut = *std::exchange(cut_, std::nullopt);
        if (now == cut.answer)
            replaceClipboard(cut.removed);
        return;
    }
    if (!asked_ || now != asked_->answer)
        return;
    const Asked asked = *std::exchange(asked_, std::nullopt);
    memo_.perform([&] { replaceClipboard(clipboardText(asked.start, asked.end)); });
}

void MemoReaderClipboard::replaceClipboard(std::optional<QString> text)
{
    QMetaObject::invokeMethod(
        this,
        [text = std::move(text)] {
            if (text)
                QApplication::clipboard()->setText(*text);
            else
                QApplication::clipboard()->clear();
        },
        Qt::QueuedConnection);
}

void MemoReaderClipboard::forget()
{
    asked_.reset();
}
