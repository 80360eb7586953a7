#include "TMemo.h"

#include "NativePath.h"
#include "edit/Editor.h"
#include "qt/MemoWidget.h"
#include "text/AvailableMemory.h"
#include "text/Error.h"
#include "text/LineBreaks.h"
#include "text/TextFile.h"

#include <QFont>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

[[noreturn]] void exceedsCapacity()
{
    throw skrivia::text::Error("Text exceeds memo capacity");
}

// A line break in the edit area is CR LF and only that: a lone CR or LF given to it becomes
// one. Most texts have none, and are taken as they are.
bool hasLoneBreak(std::string_view bytes)
{
    // Every LF must follow a CR and every CR lead an LF; memchr finds both at memory speed.
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    for (const char* at = begin; (at = static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at))));
         ++at) {
        if (at == begin || at[-1] != '\r')
            return true;
    }
    for (const char* at = begin; (at = static_cast<const char*>(std::memchr(at, '\r', std::size_t(end - at))));
         ++at) {
        if (at + 1 == end || at[1] != '\n')
            return true;
    }
    return false;
}

std::string_view withCrLfBreaks(std::string_view bytes, std::string& converted)
{
    if (!hasLoneBreak(bytes))
        return bytes;
    converted = skrivia::text::convertLineBreaks(bytes);
    return converted;
}

// A load holds the file's bytes, their converted copy and the document at once, so it may read
// a third of the memory the machine has free, less some room to spare: a text too large for
// that is refused before it is read, never left to the system's out-of-memory killer.
std::size_t largestLoad(std::size_t capacity)
{
    constexpr std::size_t spare = std::size_t(64) << 20;
    const std::size_t available = skrivia::text::availableMemory();
    const std::size_t room = available > spare ? (available - spare) / 3 : 0;
    return std::min(capacity, room);
}

} // namespace

TMemo::TMemo(QWidget* clientArea) : QObject(clientArea), edit_(new MemoWidget(clientArea))
{
    setCapacity(defaultCapacity);
    edit_->setFocus();
}

QWidget* TMemo::widget() const
{
    return edit_;
}

skrivia::edit::TextView TMemo::Text() const
{
    return edit_->editor().text();
}

qint64 TMemo::byteLength() const
{
    return qint64(edit_->editor().document().length());
}

std::size_t TMemo::capacity() const
{
    return edit_->editor().document().capacity();
}

void TMemo::setCapacity(std::size_t bytes)
{
    edit_->editor().document().setCapacity(bytes);
}

void TMemo::setText(std::string_view bytes)
{
    std::string converted;
    const std::string_view held = withCrLfBreaks(bytes, converted);
    if (edit_->editor().text().equals(held))
        return;
    replaceAll(converted.empty() ? std::string(held) : std::move(converted));
}

void TMemo::replaceAll(std::string bytes)
{
    if (edit_->editor().text().equals(bytes))
        return;
    edit_->editor().setText(std::move(bytes));
    edit_->showStart();
    emit edit_->textChanged();
}

void TMemo::setSelText(std::string_view bytes)
{
    std::string converted;
    edit_->editor().replaceSelection(withCrLfBreaks(bytes, converted));
    edit_->showCaret();
    emit edit_->textChanged();
}

qint64 TMemo::SelStart() const
{
    return qint64(edit_->editor().selection().start());
}

qint64 TMemo::SelLength() const
{
    return qint64(edit_->editor().selection().length());
}

void TMemo::setSelStart(qint64 offset)
{
    const auto at = std::size_t(std::max<qint64>(offset, 0));
    edit_->editor().select(at, at);
    edit_->update();
}

void TMemo::setSelLength(qint64 count)
{
    const std::size_t start = edit_->editor().selection().start();
    const auto end = count <= 0 ? start : start + std::size_t(count);
    edit_->editor().select(start, end);
    edit_->showCaret();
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
        auto file = skrivia::text::readTextFile(nativePath(path), largestLoad(capacity()));
        if (file.exceedsLimit)
            exceedsCapacity();
        text = hasLoneBreak(file.bytes) ? skrivia::text::convertLineBreaks(file.bytes)
                                        : std::move(file.bytes);
    } catch (const std::bad_alloc&) {
        exceedsCapacity();
    }
    if (text.size() > capacity())
        exceedsCapacity();
    replaceAll(std::move(text)); // its line breaks are CR LF already
}

// The bytes are written from where they lie, in one piece.
void TMemo::SaveToFile(const QString& path) const
{
    skrivia::text::writeTextFile(nativePath(path), edit_->editor().document().contiguousText());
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
