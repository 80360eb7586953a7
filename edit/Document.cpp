/*
 * Keeps the text's bytes and its line-start index in step. Each insert and erase first counts the
 * breaks it adds or removes and reserves room, so a failure raises before any change. It then
 * edits the bytes, updates the index and tells the observers. Whole-text replacements build the
 * new text apart and swap it in through exchange, which hands the old text back. keepErasedStart
 * copies the front of the removed bytes into a fixed buffer, so an event can show them without
 * allocating.
 */
#include "Document.h"

#include "LineStarts.h"
#include "TextBreaks.h"
#include "text/Error.h"
#include "text/MemoryRoom.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace skrivia::edit {
namespace {

using text::exceedsCapacity;

constexpr char CR = '\r';
constexpr char LF = '\n';


} // namespace

Document::Document() = default;

Document::Document(BlockSizes sizes) : bytes_(sizes) {}

std::size_t Document::spareFor(std::size_t)
{
    return 0;
}

TextView Document::text() const
{
    return bytes_.view();
}

ByteOffset Document::clamp(ByteOffset offset) const
{
    offset = std::min(offset, length());
    // Example: in "a\r\nb", 2 lies between CR and LF and becomes 1.
    return splitsBreak(offset) ? offset - 1 : offset;
}

ByteOffset Document::lineEnd(LineNumber line) const
{
    // The 2 steps back over the CR LF that ends every line but the last.
    return line < lastLine() ? lineStart(line + 1) - 2 : length();
}

bool Document::splitsBreak(ByteOffset offset) const
{
    return offset > ByteOffset() && offset < length() && byteAt(offset - 1) == CR &&
           byteAt(offset) == LF;
}

namespace {

// The CR LFs within bytes, each given to found as the offset after its LF.
template <typename Found> void forEachCrLf(std::string_view bytes, Found found)
{
    const TextView view(bytes, {});
    forEachLineStart(view, ByteOffset(), view.end(), found);
}

} // namespace

std::size_t Document::lineStartsAddedBy(std::string_view bytes)
{
    // The 2 counts the breaks the bytes may form with a CR before them or an LF after them.
    std::size_t count = 2;
    forEachCrLf(bytes, [&count](ByteOffset) { ++count; });
    return count;
}

void Document::reserve(std::size_t peakLength, std::size_t bytes, std::size_t lineStarts, std::size_t edits)
{
    // Only an edit that brings bytes is held to the capacity, so an erase, passing 0, is never
    // refused for length.
    if (bytes > 0 && peakLength > capacity_)
        exceedsCapacity();
    // A large insert is given a block of its own.
    text::checkRoomFor(bytes_.blockFor(bytes, edits));
    try {
        bytes_.reserve(bytes, edits);
        lines_.reserve(lineStarts, bytes, edits);
    } catch (const std::bad_alloc&) {
        exceedsCapacity();
    }
}

void Document::insert(ByteOffset at, std::string_view bytes)
{
    assert(at <= length());
    if (bytes.empty())
        return;
    // Written as two comparisons so that size() + bytes.size() is never summed where it could
    // overflow.
    if (bytes.size() > capacity_ || size() > capacity_ - bytes.size())
        exceedsCapacity();

    // The breaks the new bytes bring: a CR LF within them, or one formed with a neighbour.
    const bool joinsBefore = at > ByteOffset() && byteAt(at - 1) == CR && bytes.front() == LF;
    const bool joinsAfter = bytes.back() == CR && at < length() && byteAt(at) == LF;
    std::size_t added = (joinsBefore ? 1 : 0) + (joinsAfter ? 1 : 0);
    forEachCrLf(bytes, [&added](ByteOffset) { ++added; });
    // Taken before the bytes change, since the insert itself parts the LF from its CR.
    const bool splits = splitsBreak(at); // the line after the CR loses its start
    // All room is reserved before any change, so the edit is whole or raises with the text
    // untouched.
    reserve(size() + bytes.size(), bytes.size(), added);

    // Nothing below raises.
    const LineNumber line = lineOf(at);
    bytes_.insert(at.index(), bytes);
    lines_.replaced(text(), line, splits ? 1 : 0, added, at, bytes.size());
    notify({at, 0, bytes.size(), line, splits ? 1u : 0u, added, {}});
}

void Document::erase(ByteOffset from, ByteOffset to)
{
    assert(from <= to && to <= length());
    if (from == to)
        return;

    const LineNumber line = lineOf(from);
    // The lines whose breaks lie in the range, and the one after a CR LF whose CR is its end.
    const std::size_t removed = lineOf(to) - line + (splitsBreak(to) ? 1 : 0);
    // The bytes on either side may meet as a new CR LF.
    const bool joins =
        from > ByteOffset() && byteAt(from - 1) == CR && to < length() && byteAt(to) == LF;
    // Only a joined break needs a new line start; an erase never lengthens the text, so size() is
    // the peak.
    reserve(size(), 0, joins ? 1 : 0);

    // Nothing below raises.
    const std::string_view erased = keepErasedStart(from, to);
    bytes_.erase(from.index(), to.index());
    // ~(to - from) + 1 is the unsigned two's complement of the erased length, passing a shift of
    // minus that many bytes.
    lines_.replaced(text(), line, removed, joins ? 1 : 0, from, ~(to - from) + 1);
    notify({from, to - from, 0, line, removed, joins ? 1u : 0u, erased});
}

HeldText Document::assign(std::string_view bytes)
{
    if (bytes.size() > capacity_)
        exceedsCapacity();
    text::checkRoomFor(bytes.size());
    LineStarts lines;
    try {
        // The scan runs before the old text is touched, so a failure leaves the document as it
        // was.
        lines = scanLineStarts(bytes);
    } catch (const std::bad_alloc&) {
        exceedsCapacity();
    }
    return replaceAll(bytes.size(), std::move(lines), [&](BlockText& body) {
        text::MemoryBlock block(bytes.size());
        if (!bytes.empty())
            std::memcpy(block.data(), bytes.data(), bytes.size());
        body.adopt(std::move(block), 0, bytes.size());
    });
}

HeldText Document::adopt(text::LoadedBytes loaded, LineStarts lines)
{
    return replaceAll(loaded.size, std::move(lines), [&](BlockText& body) {
        body.adopt(std::move(loaded.block), loaded.front, loaded.size);
    });
}

// The new text is made beside the old, which then trades places with it.
template <typename Fill> HeldText Document::replaceAll(std::size_t newLength, LineStarts lines, Fill fill)
{
    if (newLength > capacity_)
        exceedsCapacity();
    // The new BlockText takes the old one's block sizes.
    HeldText text{BlockText(bytes_.sizes()), {}};
    try {
        fill(text.bytes);
    } catch (const std::bad_alloc&) {
        exceedsCapacity();
    }
    text.lines = std::move(lines.index);
    // After the exchange, text holds the old bytes and index, returned for an undo step to keep.
    exchange(text);
    return text;
}

void Document::exchange(HeldText& held) noexcept
{
    const std::size_t oldLength = size();
    const std::size_t oldBreaks = lineCount() - 1;
    // Must come before the swaps, while the old text still lies in bytes_.
    const std::string_view erased = keepErasedStart(ByteOffset(), ByteOffset(oldLength));
    std::swap(bytes_, held.bytes);
    std::swap(lines_, held.lines);
    notify({ByteOffset(), oldLength, size(), LineNumber{0}, oldBreaks, lineCount() - 1, erased});
}

std::vector<ByteOffset> lineStartsOf(TextView text)
{
    std::vector<ByteOffset> starts{ByteOffset()};
    forEachLineStart(text, ByteOffset(), text.end(),
                     [&starts](ByteOffset start) { starts.push_back(start); });
    return starts;
}

std::string_view Document::keepErasedStart(ByteOffset from, ByteOffset to)
{
    // At most erasedKept bytes are copied: an erase of 10000 bytes keeps its first 4096.
    const ByteOffset end = std::min(to, from + erasedStart_.size());
    return {erasedStart_.data(), text().copyTo(from, end, erasedStart_.data())};
}

void Document::addObserver(EditObserver* observer)
{
    observers_.push_back(observer);
}

void Document::removeObserver(EditObserver* observer)
{
    std::erase(observers_, observer);
}

void Document::notify(const EditEvent& event) noexcept
{
    for (EditObserver* observer : observers_)
        observer->textChanged(event);
}

void Document::check() const
{
    bytes_.check();
    lines_.check(text());
    // A fresh scan of the whole text, against which the index is compared line by line.
    const std::vector<ByteOffset> starts = lineStartsOf(text());
    if (starts.size() != lineCount())
        throw std::logic_error("the line index counts the lines wrongly");
    for (std::size_t line = 0; line < starts.size(); ++line) {
        if (starts[line] != lineStart(LineNumber(line)))
            throw std::logic_error("the line index places a line start wrongly");
    }
}

} // namespace skrivia::edit
