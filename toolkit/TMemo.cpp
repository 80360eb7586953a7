/*
 * Carries out the memo's byte interface on the platform's editor: the text, the selection, the
 * capacity, and file loads and saves all go through platform_->editor(). Incoming text is first
 * given CR LF breaks. After a whole-text change the view moves to the start only when the editor
 * reports a change, and after a selection change the caret is scrolled into view. Loads and saves
 * run while a LongWork for them is alive.
 */
#include "TMemo.h"

#include "LongWork.h"
#include "MemoPlatform.h"
#include "edit/Editor.h"
#include "text/LineBreaks.h"
#include "text/TextFile.h"

#include <algorithm>
#include <string_view>
#include <vector>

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
    return std::int64_t(platform_->editor().document().size());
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
    // held can refer to converted, which is why converted is declared in this scope.
    const std::string_view held = skrivia::text::withCrLfBreaks(bytes, converted);
    // The comparison comes after conversion, so "a\nb" matches a text holding "a\r\nb" and the
    // editor is not called.
    if (platform_->editor().text().equals(held))
        return;
    showReplaced(platform_->editor().setText(held));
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
    return std::int64_t(platform_->editor().selection().start().index());
}

std::int64_t TMemo::SelLength() const
{
    return std::int64_t(platform_->editor().selection().length());
}

void TMemo::setSelStart(std::int64_t offset)
{
    // A negative offset such as -5 becomes 0; an offset past the end is passed on as it is.
    const auto at = skrivia::edit::ByteOffset(std::size_t(std::max<std::int64_t>(offset, 0)));
    platform_->editor().select(at, at); // the view hears of it from the editor
}

void TMemo::setSelLength(std::int64_t count)
{
    const skrivia::edit::ByteOffset start = platform_->editor().selection().start();
    // A count of 0 or less collapses the selection to its start: with start 10, count 3 selects 10
    // to 13 and count -2 leaves the caret at 10.
    const auto end = count <= 0 ? start : start + std::size_t(count);
    platform_->editor().select(start, end);
    platform_->showCaret();
}

void TMemo::SetFocus()
{
    platform_->focus();
}

void TMemo::LoadFromFile(const std::filesystem::path& path)
{
    // The block ends work before showReplaced moves the view.
    bool changed = false;
    {
        LongWork work(*this, LongWork::Kind::load, path);
        changed = platform_->editor().load(path, &work);
    }
    showReplaced(changed);
}

// The bytes are written from where they lie, block after block.
void TMemo::SaveToFile(const std::filesystem::path& path) const
{
    LongWork work(*this, LongWork::Kind::save, path);
    // The pieces are views into the document's own blocks, in order, so the text is never joined
    // into one string.
    std::vector<std::string_view> pieces;
    platform_->editor().document().text().forEachPiece(
        [&pieces](std::string_view piece) { pieces.push_back(piece); });
    skrivia::text::writeTextFile(path, skrivia::text::BytePieces(pieces),
                                 skrivia::text::sourceIdleLimit, &work);
}

bool TMemo::applyProperty(std::string_view name, const DescriptionValue& value)
{
    // The platform part answers whether the name was known.
    return platform_->applyProperty(name, value);
}
