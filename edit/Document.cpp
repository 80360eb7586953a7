#include "Document.h"

#include "LineStarts.h"
#include "text/Error.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <span>
#include <stdexcept>

namespace skrivia::edit {
namespace {

using text::exceedsCapacity;

constexpr char CR = '\r';
constexpr char LF = '\n';


std::span<const char> asSpan(std::string_view bytes)
{
    return {bytes.data(), bytes.size()};
}

std::string_view asView(std::span<const char> bytes)
{
    return {bytes.data(), bytes.size()};
}

} // namespace

Document::Document() = default;

std::size_t Document::spareFor(std::size_t bytes)
{
    return std::max<std::size_t>(4096, bytes / 64);
}

TextView Document::text() const
{
    return TextView(asView(bytes_.before()), asView(bytes_.after()));
}

std::string_view Document::contiguousText()
{
    // An empty insert at the end moves the gap there and changes nothing else.
    bytes_.insert(bytes_.size(), std::span<const char>());
    return asView(bytes_.before());
}

ByteOffset Document::clamp(ByteOffset offset) const
{
    offset = std::min(offset, length());
    return splitsBreak(offset) ? offset - 1 : offset;
}

ByteOffset Document::lineEnd(LineNumber line) const
{
    return line + 1 < lineCount() ? lineStart(line + 1) - 2 : length();
}

bool Document::splitsBreak(ByteOffset offset) const
{
    return offset > 0 && offset < length() && bytes_[offset - 1] == CR && bytes_[offset] == LF;
}

namespace {

// The CR LFs within bytes, each given to found as the offset after its LF.
template <typename Found> void forEachCrLf(std::string_view bytes, Found found)
{
    const char* const end = bytes.data() + bytes.size();
    for (const char* cr = bytes.data(); cr < end;) {
        cr = static_cast<const char*>(std::memchr(cr, CR, std::size_t(end - cr)));
        if (!cr)
            break;
        ++cr;
        if (cr < end && *cr == LF)
            found(std::size_t(cr + 1 - bytes.data()));
    }
}

} // namespace

std::size_t Document::lineStartsAddedBy(std::string_view bytes)
{
    std::size_t count = 2;
    forEachCrLf(bytes, [&count](std::size_t) { ++count; });
    return count;
}

void Document::reserve(std::size_t peakLength, std::size_t bytes, std::size_t lineStarts)
{
    if (bytes > 0 && peakLength > capacity_)
        exceedsCapacity();
    try {
        bytes_.reserve(bytes);
        lines_.reserve(lineStarts);
    } catch (const std::bad_alloc&) {
        exceedsCapacity();
    }
}

void Document::insert(ByteOffset at, std::string_view bytes)
{
    assert(at <= length());
    if (bytes.empty())
        return;
    if (bytes.size() > capacity_ || length() > capacity_ - bytes.size())
        exceedsCapacity();

    // The breaks the new bytes bring: a CR LF within them, or one formed with a neighbour.
    const bool joinsBefore = at > 0 && bytes_[at - 1] == CR && bytes.front() == LF;
    const bool joinsAfter = bytes.back() == CR && at < length() && bytes_[at] == LF;
    std::size_t added = (joinsBefore ? 1 : 0) + (joinsAfter ? 1 : 0);
    forEachCrLf(bytes, [&added](std::size_t) { ++added; });
    const bool splits = splitsBreak(at); // the line after the CR loses its start
    reserve(length() + bytes.size(), bytes.size(), added);

    // Nothing below raises.
    const LineNumber line = lines_.lineOf(at);
    bytes_.insert(at, asSpan(bytes));
    if (splits)
        lines_.remove(line + 1, 1);
    lines_.shiftAfter(line, bytes.size());
    lines_.insertAfter(line, added, [&](std::span<ByteOffset> starts) {
        auto next = starts.begin();
        if (joinsBefore)
            *next++ = at + 1;
        forEachCrLf(bytes, [&](std::size_t after) { *next++ = at + after; });
        if (joinsAfter)
            *next = at + bytes.size() + 1;
    });
    notify({at, 0, bytes.size(), line, splits ? 1u : 0u, added, {}});
}

void Document::erase(ByteOffset from, ByteOffset to)
{
    assert(from <= to && to <= length());
    if (from == to)
        return;

    const LineNumber line = lines_.lineOf(from);
    // The lines whose breaks lie in the range, and the one after a CR LF whose CR is its end.
    const std::size_t removed = lines_.lineOf(to) - line + (splitsBreak(to) ? 1 : 0);
    // The bytes on either side may meet as a new CR LF; its start takes the room of a removed
    // one, or room made first.
    const bool joins = from > 0 && bytes_[from - 1] == CR && to < length() && bytes_[to] == LF;
    if (joins && removed == 0)
        reserve(length(), 0, 1);

    // Nothing below raises.
    const std::string_view erased = keepErasedStart(from, to);
    bytes_.erase(from, to - from);
    lines_.remove(line + 1, removed);
    lines_.shiftAfter(line, ~(to - from) + 1);
    if (joins)
        lines_.insertAfter(line, 1, [from](std::span<ByteOffset> starts) { starts[0] = from + 1; });
    notify({from, to - from, 0, line, removed, joins ? 1u : 0u, erased});
}

void Document::assign(std::string_view bytes)
{
    if (bytes.size() > capacity_)
        exceedsCapacity();
    LineStarts lines;
    try {
        lines = scanLineStarts(bytes);
    } catch (const std::bad_alloc&) {
        exceedsCapacity();
    }
    replaceAll(bytes.size(), std::move(lines),
               [&] { bytes_.assignWithGapAtFront(asSpan(bytes), spareFor(bytes.size())); });
}

void Document::adopt(text::LoadedBytes loaded, LineStarts lines)
{
    replaceAll(loaded.size, std::move(lines),
               [&] { bytes_.adopt(std::move(loaded.block), loaded.front, loaded.size); });
}

template <typename Fill> void Document::replaceAll(std::size_t newLength, LineStarts lines, Fill fill)
{
    if (newLength > capacity_)
        exceedsCapacity();
    const std::size_t oldLength = length();
    const std::size_t oldBreaks = lineCount() - 1;
    const std::size_t newBreaks = lines.starts.size() - 1;
    const std::string_view erased = keepErasedStart(0, oldLength);
    try {
        fill();
    } catch (const std::bad_alloc&) {
        exceedsCapacity();
    }
    lines_.adopt(std::move(lines.starts));
    notify({0, oldLength, newLength, 0, oldBreaks, newBreaks, erased});
}

std::vector<ByteOffset> lineStartsOf(TextView text)
{
    std::vector<ByteOffset> starts{0};
    // memchr for the LF, the rarer byte, on each piece; the CR before it may lie in the other.
    ByteOffset base = 0;
    for (const std::string_view piece : {text.first(), text.second()}) {
        const char* from = piece.data();
        const char* end = piece.data() + piece.size();
        while (from < end) {
            const void* hit = std::memchr(from, LF, std::size_t(end - from));
            if (!hit)
                break;
            const ByteOffset lf = base + ByteOffset(static_cast<const char*>(hit) - piece.data());
            if (lf > 0 && text[lf - 1] == static_cast<unsigned char>(CR))
                starts.push_back(lf + 1);
            from = static_cast<const char*>(hit) + 1;
        }
        base += piece.size();
    }
    return starts;
}

std::string_view Document::keepErasedStart(ByteOffset from, ByteOffset to)
{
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
    if (!bytes_.valid())
        throw std::logic_error("the gap lies outside the buffer");
    lines_.check();
    const std::vector<ByteOffset> starts = lineStartsOf(text());
    if (starts.size() != lineCount())
        throw std::logic_error("the line index counts the lines wrongly");
    for (LineNumber line = 0; line < starts.size(); ++line) {
        if (starts[line] != lineStart(line))
            throw std::logic_error("the line index places a line start wrongly");
    }
}

} // namespace skrivia::edit
