#include "TMemo.h"

#include "MemoPlatform.h"
#include "edit/Editor.h"
#include "text/AvailableMemory.h"
#include "text/Error.h"
#include "text/LineBreaks.h"
#include "text/LoadCost.h"
#include "text/TextFile.h"

#include <algorithm>

TMemo::TMemo(TForm& owner) : platform_(std::make_unique<Platform>(owner))
{
    setCapacity(defaultCapacity);
}

TMemo::~TMemo() = default;

skrivia::edit::TextView TMemo::Text() const
{
    return platform_->editor().text();
}

std::int64_t TMemo::byteLength() const
{
    return std::int64_t(platform_->editor().document().length());
}

std::size_t TMemo::capacity() const
{
    return platform_->editor().document().capacity();
}

void TMemo::setCapacity(std::size_t bytes)
{
    platform_->editor().document().setCapacity(bytes);
}

void TMemo::setText(std::string_view bytes)
{
    std::string converted;
    const std::string_view held = skrivia::text::withCrLfBreaks(bytes, converted);
    if (platform_->editor().text().equals(held))
        return;
    replaceAll(converted.empty() ? std::string(held) : std::move(converted));
}

void TMemo::replaceAll(std::string bytes)
{
    showReplaced(platform_->editor().setText(std::move(bytes)));
}

void TMemo::showReplaced(bool changed)
{
    if (changed)
        platform_->showStart();
}

void TMemo::setSelText(std::string_view bytes)
{
    std::string converted;
    platform_->editor().replaceSelection(skrivia::text::withCrLfBreaks(bytes, converted));
    platform_->showCaret();
}

std::int64_t TMemo::SelStart() const
{
    return std::int64_t(platform_->editor().selection().start());
}

std::int64_t TMemo::SelLength() const
{
    return std::int64_t(platform_->editor().selection().length());
}

void TMemo::setSelStart(std::int64_t offset)
{
    const auto at = std::size_t(std::max<std::int64_t>(offset, 0));
    platform_->editor().select(at, at);
    platform_->refresh();
}

void TMemo::setSelLength(std::int64_t count)
{
    const std::size_t start = platform_->editor().selection().start();
    const auto end = count <= 0 ? start : start + std::size_t(count);
    platform_->editor().select(start, end);
    platform_->showCaret();
}

void TMemo::SetFocus()
{
    platform_->focus();
}

// A file is read while it is within the capacity and what its load would hold at its peak fits
// in the memory available now; its converted text must then be within the capacity too.
void TMemo::LoadFromFile(const std::filesystem::path& path)
{
    namespace text = skrivia::text;
    skrivia::edit::Editor& editor = platform_->editor();
    const std::size_t documentLength = editor.document().length();
    const std::size_t room = text::loadRoom(text::availableMemory());
    const text::LoadLimit limit(capacity(), [documentLength, room](const text::TextShape& shape) {
        return text::editorLoadPeak(shape, documentLength, &skrivia::edit::Document::spareFor) <= room;
    });
    text::LoadedBytes file;
    skrivia::edit::LineStarts lines;
    std::string converted;
    bool convert = false;
    text::refusingWhatMemoryCannotHold([&] {
        file = text::loadTextFile(path, limit, &skrivia::edit::Document::spareFor);
        if (file.exceedsLimit || file.size > capacity())
            text::exceedsCapacity();
        // Where the read counted its breaks, a text with lone ones is converted without a scan
        // first.
        const bool lone = file.shapeCounted && file.shape.loneBreaks > 0;
        if (!lone)
            lines = skrivia::edit::scanLineStarts(file.text());
        convert = lone || !lines.onlyCrLf;
        if (convert) {
            lines = skrivia::edit::LineStarts();
            converted = text::convertLineBreaks(file.text());
            file = text::LoadedBytes();
        }
    });
    if (convert) {
        if (converted.size() > capacity())
            text::exceedsCapacity();
        replaceAll(std::move(converted));
        return;
    }
    // Every break is CR LF already: the text stays where it was read, and its scan is the index.
    showReplaced(editor.setText(std::move(file), std::move(lines)));
}

// The bytes are written from where they lie, in one piece.
void TMemo::SaveToFile(const std::filesystem::path& path) const
{
    skrivia::text::writeTextFile(path, platform_->editor().document().contiguousText());
}

bool TMemo::applyProperty(std::string_view name, const DescriptionValue& value)
{
    return platform_->applyProperty(name, value);
}
