/*
 * A multi-line text box on the form's client area whose text lives in an editor document with a
 * byte capacity. Every text it takes in is given CR LF breaks first. Setting or loading text
 * replaces the document and, when that changed it, shows the start and emits textChanged. Loading
 * checks a file against both the capacity and the memory available, and keeps the read bytes as
 * the document when they need no conversion.
 */
#include "TMemo.h"

#include "AnsiString.h"
#include "FormPlatform.h"
#include "MemoPlatform.h"
#include "edit/Editor.h"
#include "text/AvailableMemory.h"
#include "text/Error.h"
#include "text/LineBreaks.h"
#include "text/LoadCost.h"
#include "text/TextFile.h"

#include <QFont>

#include <algorithm>
#include <new>

namespace {

// Every failure to fit, whether by size or by memory, ends in this one error.
[[noreturn]] void exceedsCapacity()
{
    throw skrivia::text::Error("Text exceeds memo capacity");
}

} // namespace

TMemo::TMemo(TForm& owner) : platform_(std::make_unique<Platform>(owner.platform().clientArea()))
{
    // The document gets its default capacity before any text can be set.
    setCapacity(defaultCapacity);
    platform_->edit().setFocus();
}

TMemo::~TMemo() = default;

skrivia::edit::TextView TMemo::Text() const
{
    return platform_->edit().editor().text();
}

std::int64_t TMemo::byteLength() const
{
    return std::int64_t(platform_->edit().editor().document().length());
}

std::size_t TMemo::capacity() const
{
    return platform_->edit().editor().document().capacity();
}

void TMemo::setCapacity(std::size_t bytes)
{
    platform_->edit().editor().document().setCapacity(bytes);
}

void TMemo::setText(std::string_view bytes)
{
    std::string converted;
    const std::string_view held = skrivia::text::withCrLfBreaks(bytes, converted);
    // Text equal to what is held changes nothing, so no textChanged is sent.
    if (platform_->edit().editor().text().equals(held))
        return;
    // When converted was left empty, held is copied; otherwise the converted buffer is moved in.
    replaceAll(converted.empty() ? std::string(held) : std::move(converted));
}

void TMemo::replaceAll(std::string bytes)
{
    showReplaced(platform_->edit().editor().setText(std::move(bytes)));
}

void TMemo::showReplaced(bool changed)
{
    // setText reports whether the document changed; only then is the view reset and textChanged
    // emitted.
    if (!changed)
        return;
    platform_->edit().showStart();
    emit platform_->edit().textChanged();
}

void TMemo::setSelText(std::string_view bytes)
{
    std::string converted;
    platform_->edit().editor().replaceSelection(skrivia::text::withCrLfBreaks(bytes, converted));
    platform_->edit().showCaret();
    emit platform_->edit().textChanged();
}

std::int64_t TMemo::SelStart() const
{
    return std::int64_t(platform_->edit().editor().selection().start());
}

std::int64_t TMemo::SelLength() const
{
    return std::int64_t(platform_->edit().editor().selection().length());
}

void TMemo::setSelStart(std::int64_t offset)
{
    // A negative offset becomes 0, and the selection collapses to a caret there: -5 selects 0 to
    // 0.
    const auto at = std::size_t(std::max<std::int64_t>(offset, 0));
    platform_->edit().editor().select(at, at);
    platform_->edit().update();
}

void TMemo::setSelLength(std::int64_t count)
{
    const std::size_t start = platform_->edit().editor().selection().start();
    // A count of zero or less leaves an empty selection at the start; a count of 3 from start 10
    // selects 10 to 13.
    const auto end = count <= 0 ? start : start + std::size_t(count);
    platform_->edit().editor().select(start, end);
    platform_->edit().showCaret();
}

void TMemo::SetFocus()
{
    platform_->edit().window()->activateWindow();
    platform_->edit().setFocus(Qt::OtherFocusReason);
}

// A file is read while it is within the capacity and what its load would hold at its peak fits
// in the memory available now; its converted text must then be within the capacity too.
void TMemo::LoadFromFile(const std::filesystem::path& path)
{
    namespace text = skrivia::text;
    // The current document length enters the peak estimate and is taken before the load begins.
    const std::size_t documentLength = platform_->edit().editor().document().length();
    const std::size_t room = text::loadRoom(text::availableMemory());
    // The limit passes a shape only while its estimated peak stays within the memory room measured
    // now.
    const text::LoadLimit limit(capacity(), [documentLength, room](const text::TextShape& shape) {
        return text::editorLoadPeak(shape, documentLength, &skrivia::edit::Document::spareFor) <= room;
    });
    text::LoadedBytes file;
    skrivia::edit::LineStarts lines;
    std::string converted;
    bool convert = false;
    try {
        file = text::loadTextFile(path, limit, &skrivia::edit::Document::spareFor);
        // A file stopped by the limit, or larger than the capacity, raises the same error as
        // running out of memory.
        if (file.exceedsLimit || file.size > capacity())
            exceedsCapacity();
        // Where the read counted its breaks, a text with lone ones is converted without a scan
        // first.
        const bool lone = file.shapeCounted && file.shape.loneBreaks > 0;
        // Without counted lone breaks the text is scanned, which both finds line starts and tells
        // whether every break is CR LF.
        if (!lone)
            lines = skrivia::edit::scanLineStarts(file.text());
        convert = lone || !lines.onlyCrLf;
        if (convert) {
            lines = skrivia::edit::LineStarts();
            converted = text::convertLineBreaks(file.text());
            // Once the converted copy exists, the read bytes and the scan are released, so only
            // that copy is held from here on.
            file = text::LoadedBytes();
        }
    } catch (const std::bad_alloc&) {
        // Any allocation failure while reading, scanning or converting is reported as exceeding
        // the capacity.
        exceedsCapacity();
    }
    if (convert) {
        // Conversion can lengthen the text, so the capacity is checked again: a 10-byte file with
        // 3 lone breaks becomes 13 bytes.
        if (converted.size() > capacity())
            exceedsCapacity();
        replaceAll(std::move(converted));
        return;
    }
    // Every break is CR LF already: the text stays where it was read, and its scan is the index.
    showReplaced(platform_->edit().editor().setText(std::move(file), std::move(lines)));
}

// The bytes are written from where they lie, in one piece.
void TMemo::SaveToFile(const std::filesystem::path& path) const
{
    skrivia::text::writeTextFile(path, platform_->edit().editor().document().contiguousText());
}

bool TMemo::applyProperty(std::string_view name, const DescriptionValue& value)
{
    // Left/Top and Width/Height each change one value and keep the other; an unknown name returns
    // false.
    if (name == "Left") {
        platform_->edit().move(intValue(value), platform_->edit().y());
    } else if (name == "Top") {
        platform_->edit().move(platform_->edit().x(), intValue(value));
    } else if (name == "Width") {
        platform_->edit().resize(intValue(value), platform_->edit().height());
    } else if (name == "Height") {
        platform_->edit().resize(platform_->edit().width(), intValue(value));
    } else if (name == "FontName") {
        QFont f = platform_->edit().font();
        f.setFamily(QString::fromStdString(stringValue(value)));
        platform_->edit().setFont(f);
    } else if (name == "FontHeight") {
        QFont f = platform_->edit().font();
        f.setPixelSize(intValue(value));
        platform_->edit().setFont(f);
    } else {
        return false;
    }
    return true;
}
