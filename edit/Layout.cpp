#include "Layout.h"

#include "TextBreaks.h"
#include "text/MemoryRoom.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace skrivia::edit {
namespace {

// The most lines whose rows the cache keeps; beyond it the lines farthest from the one just
// needed go first. A view shows a few dozen, so this holds many screens of scrolling back.
constexpr std::size_t cachedLinesLimit = 4096;
// The row starts the work ahead lays out between two looks at the memory available.
constexpr std::size_t aheadShare = std::size_t(32) << 20;

} // namespace

Layout::Layout(Document& document, const LayoutMetrics& metrics, std::size_t rewrapRowLimit,
               std::size_t rowsPerBlock)
    : document_(document), wrap_(metrics), rewrapRowLimit_(std::max<std::size_t>(1, rewrapRowLimit)),
      rowsPerBlock_(rowsPerBlock)
{
    document_.addObserver(this);
}

Layout::~Layout()
{
    document_.removeObserver(this);
}

void Layout::setMetrics(const LayoutMetrics& metrics)
{
    wrap_ = RowWrap(metrics);
    cache_.clear();
    aheadRefused_ = false;
}

Subpixels Layout::advanceFrom(Subpixels x, unsigned char byte) const
{
    return wrap_.advanceFrom(x, byte);
}

std::size_t Layout::nextRowStart(ByteOffset lineStart, std::size_t from,
                                 std::size_t lineLength) const
{
    if (wrap_.metrics().wrapWidth <= Subpixels(0))
        return lineLength;
    const TextView text = document_.text();
    const ByteOffset end = lineStart + lineLength;
    const std::string_view piece = text.contiguous(lineStart + from, end);
    if (const auto length = wrap_.rowLength(piece, piece.size() == lineLength - from))
        return from + *length;
    // The row runs across a seam between pieces: its bytes joined, as far as it may reach, and
    // further while that is not far enough.
    for (std::size_t reach = 2 * piece.size() + 256;; reach *= 2) {
        const ByteOffset to = std::min(end, lineStart + from + reach);
        if (const auto length = wrap_.rowLength(text.copy(lineStart + from, to), to == end))
            return from + *length;
    }
}

Layout::LineRows& Layout::rowsOf(LineNumber line)
{
    auto [at, added] = cache_.try_emplace(line, rowsPerBlock_);
    if (added)
        evictFar(line);
    return at->second;
}

// Lays out rows until one starts beyond offsetInLine and the row with index row is known, or
// the line is done.
void Layout::extend(LineNumber line, LineRows& rows, std::size_t offsetInLine, std::size_t row)
{
    if (rows.complete)
        return;
    const ByteOffset lineStart = document_.lineStart(line);
    const std::size_t length = document_.lineEnd(line) - lineStart;
    std::size_t last = rows.starts.back();
    std::size_t count = rows.starts.size();
    while (last <= offsetInLine || count - 1 <= row) {
        const std::size_t next = nextRowStart(lineStart, last, length);
        ++rowsLaidOut_;
        if (next >= length) {
            rows.complete = true;
            return;
        }
        rows.starts.push_back(next);
        last = next;
        ++count;
    }
}

Layout::LineRows& Layout::rowsThroughOffset(LineNumber line, std::size_t offsetInLine)
{
    LineRows& rows = rowsOf(line);
    extend(line, rows, offsetInLine, 0);
    return rows;
}

Layout::LineRows& Layout::rowsThroughRow(LineNumber line, std::size_t row)
{
    LineRows& rows = rowsOf(line);
    extend(line, rows, 0, row);
    return rows;
}

Layout::LineRows& Layout::allRows(LineNumber line)
{
    LineRows& rows = rowsOf(line);
    extend(line, rows, std::size_t(-1), 0);
    return rows;
}

DisplayRow Layout::rowOf(ByteOffset offset)
{
    offset = std::min(offset, document_.length());
    const LineNumber line = document_.lineOf(offset);
    const std::size_t inLine = offset - document_.lineStart(line);
    const LineRows& rows = rowsThroughOffset(line, inLine);
    return {line, rows.starts.rowHolding(inLine)};
}

RowSpan Layout::span(DisplayRow row)
{
    row.line = std::min(row.line, document_.lastLine());
    const LineRows& rows = rowsThroughRow(row.line, row.indexInLine);
    row.indexInLine = std::min(row.indexInLine, rows.starts.size() - 1);
    const ByteOffset lineStart = document_.lineStart(row.line);
    const ByteOffset end = row.indexInLine + 1 < rows.starts.size() ? lineStart + rows.starts[row.indexInLine + 1]
                                                            : document_.lineEnd(row.line);
    return {row, lineStart + rows.starts[row.indexInLine], end};
}

bool Layout::isLastRowOfLine(DisplayRow row)
{
    const LineRows& rows = rowsThroughRow(row.line, row.indexInLine);
    return rows.complete && row.indexInLine + 1 >= rows.starts.size();
}

std::optional<DisplayRow> Layout::rowBelow(DisplayRow row)
{
    if (!isLastRowOfLine(row))
        return DisplayRow{row.line, row.indexInLine + 1};
    if (row.line < document_.lastLine())
        return DisplayRow{row.line + 1, 0};
    return std::nullopt;
}

std::optional<DisplayRow> Layout::rowAbove(DisplayRow row)
{
    row = span(row).row;
    if (row.indexInLine > 0)
        return DisplayRow{row.line, row.indexInLine - 1};
    if (row.line == LineNumber{0})
        return std::nullopt;
    const LineRows& rows = allRows(row.line - 1);
    return DisplayRow{row.line - 1, rows.starts.size() - 1};
}

Subpixels Layout::xInRow(const RowSpan& row, ByteOffset offset) const
{
    assert(row.start <= offset && offset <= row.end);
    Subpixels x{0};
    for (ByteOffset at = row.start; at < offset; ++at)
        x = advanceFrom(x, document_.byteAt(at));
    return x;
}

ByteOffset Layout::offsetAt(DisplayRow row, Subpixels x)
{
    const RowSpan shown = span(row);
    Subpixels left{0};
    for (ByteOffset at = shown.start; at < shown.end; ++at) {
        const Subpixels right = advanceFrom(left, document_.byteAt(at));
        if (2 * x < left + right)
            return at;
        left = right;
    }
    // Past the end of a wrapped row: its last byte, since the wrap point belongs to the next.
    if (shown.end > shown.start && !isLastRowOfLine(shown.row))
        return shown.end - 1;
    return shown.end;
}

Layout::CaretPlace Layout::caretAt(DisplayRow row, Subpixels x)
{
    const RowSpan shown = span(row);
    const ByteOffset at = offsetAt(row, x);
    if (at + 1 != shown.end || !wrapsInsideWord(shown))
        return {at, false};
    const Subpixels left = xInRow(shown, at);
    const Subpixels right = xInRow(shown, shown.end);
    return 2 * x >= left + right ? CaretPlace{shown.end, true} : CaretPlace{at, false};
}

bool Layout::wrapsInsideWord(const RowSpan& row)
{
    return row.end > row.start && !isLastRowOfLine(row.row) && document_.byteAt(row.end - 1) != ' ';
}

DisplayRow Layout::firstShownRow()
{
    return rowOf(top_);
}

void Layout::setFirstShownRow(DisplayRow row)
{
    top_ = span(row).start;
}

Layout::RowWalk Layout::rowsAway(DisplayRow row, long count)
{
    for (; count > 0; --count) {
        const auto below = rowBelow(row);
        if (!below)
            break;
        row = *below;
    }
    for (; count < 0; ++count) {
        const auto above = rowAbove(row);
        if (!above)
            break;
        row = *above;
    }
    return {row, count < 0 ? -count : count};
}

void Layout::scrollRows(long delta, std::size_t shownRows)
{
    const DisplayRow first = firstShownRow();
    DisplayRow row = rowsAway(first, delta).row;
    if (delta > 0 && shownRows > 0) {
        const DisplayRow lowest = rowsAway(rowOf(document_.length()), -long(shownRows - 1)).row;
        row = std::max(first, std::min(row, lowest));
    }
    setFirstShownRow(row);
}

void Layout::followCaret(ByteOffset caret, std::size_t shownRows)
{
    const DisplayRow caretRow = rowOf(caret);
    DisplayRow row = firstShownRow();
    if (caretRow < row) {
        setFirstShownRow(caretRow);
        return;
    }
    // Walk down at most a screen from the top: a caret far below is not passed through.
    for (std::size_t shown = 1; shown < shownRows && row < caretRow; ++shown) {
        const auto below = rowBelow(row);
        if (!below)
            break;
        row = *below;
    }
    if (row == caretRow)
        return;
    setFirstShownRow(rowsAway(caretRow, -long(shownRows > 0 ? shownRows - 1 : 0)).row);
}

std::vector<RowSpan> Layout::shownRows(std::size_t count)
{
    std::vector<RowSpan> rows;
    std::optional<DisplayRow> row = firstShownRow();
    for (; row && rows.size() < count; row = rowBelow(*row))
        rows.push_back(span(*row));
    return rows;
}

std::vector<ByteOffset> Layout::rowStartsOfLine(LineNumber line)
{
    const LineRows& rows = allRows(line);
    std::vector<ByteOffset> starts;
    const ByteOffset lineStart = document_.lineStart(line);
    for (std::size_t row = 0; row < rows.starts.size(); ++row)
        starts.push_back(lineStart + rows.starts[row]);
    return starts;
}

// One walk over the text finds each line's start and end, where asking the line index for
// every line would scan within its block each time.
std::size_t Layout::rowCount()
{
    if (wrap_.metrics().wrapWidth <= Subpixels(0))
        return document_.lineCount();
    const TextView text = document_.text();
    std::size_t rows = 0;
    LineNumber line{0};
    ByteOffset lineStart;
    forEachLineStart(text, ByteOffset(), text.end(), [&](ByteOffset next) {
        rows += rowCountOfLine(line++, lineStart, next - 2 - lineStart);
        lineStart = next;
    });
    return rows + rowCountOfLine(line, lineStart, text.end() - lineStart);
}

std::size_t Layout::rowCountOfLine(LineNumber line, ByteOffset lineStart, std::size_t length)
{
    std::size_t rows = 1;
    std::size_t from = 0;
    if (const auto cached = cache_.find(line); cached != cache_.end()) {
        if (cached->second.complete)
            return cached->second.starts.size();
        rows = cached->second.starts.size();
        from = cached->second.starts.back();
    }
    for (;;) {
        from = nextRowStart(lineStart, from, length);
        ++rowsLaidOut_;
        if (from >= length)
            return rows;
        ++rows;
    }
}

void Layout::check()
{
    for (const auto& [line, rows] : cache_) {
        if (line > document_.lastLine())
            throw std::logic_error("the layout keeps rows of a line that is gone");
        const ByteOffset lineStart = document_.lineStart(line);
        const std::size_t length = document_.lineEnd(line) - lineStart;
        rows.starts.check();
        for (std::size_t row = 0; row + 1 < rows.starts.size(); ++row) {
            if (nextRowStart(lineStart, rows.starts[row], length) != rows.starts[row + 1])
                throw std::logic_error("a cached row ends where a fresh layout would not");
        }
        if (rows.complete && nextRowStart(lineStart, rows.starts.back(), length) != length)
            throw std::logic_error("a line's last row does not reach its end");
    }
}

void Layout::textChanged(const EditEvent& event) noexcept
{
    aheadRefused_ = false;
    if (top_ > event.at)
        top_ = top_ >= event.at + event.erased ? top_ - event.erased + event.inserted : event.at;
    try {
        if (event.linesRemoved == 0 && event.linesAdded == 0)
            rewrap(event.firstLine, event);
        else
            renumber(event);
    } catch (const std::bad_alloc&) {
        cache_.clear(); // the cache is filled lazily: empty is always right
    }
}

// The rows more than two before the edit's row stay as they are: a row's end depends only on
// its own bytes and the first byte after them, which lies no further than the start of the row
// after next. From there rows are laid out anew until one starts where an old one did; the old
// rows after it hold, shifted by the edit. The shift is RowStarts' pending step, so an edit costs
// the rows it lays out again, wherever in the line it falls.
void Layout::rewrap(LineNumber line, const EditEvent& event)
{
    const auto cached = cache_.find(line);
    if (cached == cache_.end())
        return;
    LineRows& rows = cached->second;
    RowStarts& starts = rows.starts;
    const ByteOffset lineStart = document_.lineStart(line);
    const std::size_t length = document_.lineEnd(line) - lineStart;
    const std::size_t at = event.at - lineStart;
    const std::size_t insertedEnd = at + event.inserted;
    const std::size_t editRow = starts.rowHolding(at);
    const std::size_t first = editRow >= 2 ? editRow - 2 : 0;

    std::vector<std::size_t> redone; // the rows after first, as they start now
    std::size_t keptFrom = starts.size(); // the first old row that holds, shifted
    bool complete = false;
    for (std::size_t laid = 0; laid < rewrapRowLimit_; ++laid) {
        const std::size_t next = nextRowStart(lineStart, redone.empty() ? starts[first] : redone.back(), length);
        ++rowsLaidOut_;
        if (next >= length) {
            complete = true;
            break;
        }
        redone.push_back(next);
        if (next < insertedEnd)
            continue;
        // Past the edit: a row that starts where an old one did, shifted, ends as it did.
        const std::size_t oldStart = next - event.inserted + event.erased;
        const std::size_t same = std::max(first + 1, starts.firstRowFrom(oldStart));
        if (same < starts.size() && starts[same] == oldStart) {
            keptFrom = same + 1;
            complete = rows.complete;
            break;
        }
        if (!rows.complete && oldStart > starts.back())
            break; // beyond what was ever laid out: the rest waits until it is needed
    }
    starts.replace(first + 1, keptFrom, redone, event.inserted - event.erased);
    rows.complete = complete;
}

// An edit that adds or removes line breaks: the lines it touched lose their rows, and the
// lines after it move to their new numbers.
void Layout::renumber(const EditEvent& event)
{
    const LineNumber lastTouched = event.firstLine + event.linesRemoved;
    auto at = cache_.lower_bound(event.firstLine);
    while (at != cache_.end() && at->first <= lastTouched)
        at = cache_.erase(at);
    if (event.linesAdded == event.linesRemoved)
        return;
    std::vector<decltype(cache_)::node_type> moved;
    while (at != cache_.end()) {
        auto node = cache_.extract(at++);
        node.key() = node.key() - event.linesRemoved + event.linesAdded;
        moved.push_back(std::move(node));
    }
    for (auto& node : moved)
        cache_.insert(std::move(node));
}

// What a jump may need next and is not laid out yet: the rest of the line at the view's top,
// the line above it (a Page Up's), the document's last line (a Ctrl+End's) while the cache has
// room for it, and the rest of any line the view has passed through.
std::optional<LineNumber> Layout::lineAhead()
{
    const LineNumber shown = document_.lineOf(std::min(top_, document_.length()));
    const LineNumber last = document_.lastLine();
    const auto missing = [this](LineNumber line) {
        const auto cached = cache_.find(line);
        return cached == cache_.end() || !cached->second.complete;
    };
    if (missing(shown))
        return shown;
    if (shown > LineNumber{0} && missing(shown - 1))
        return shown - 1;
    if (missing(last) && (cache_.size() < cachedLinesLimit || cache_.contains(last)))
        return last;
    for (const auto& [line, rows] : cache_) {
        if (!rows.complete)
            return line;
    }
    return std::nullopt;
}

// The row starts the work ahead may add are weighed against the memory available a share at a
// time, as a load's text is: a slice adds at most a row a byte, and the share weighed is room
// for that and a good deal more, so that the system's figures are read once in many slices.
void Layout::weighRowsAhead(std::size_t bytes)
{
    const std::size_t most = RowStarts::bytesPerRowAtMost;
    const std::size_t slice = (std::min(bytes, std::size_t(-1) / most / 4) + 1) * most;
    const std::size_t held = rowsLaidOut_ * most;
    if (held + slice <= weighedUpTo_)
        return;
    const std::size_t share = slice + aheadShare;
    text::checkRoomFor(share);
    weighedUpTo_ = held + share;
}

bool Layout::layOutAhead(std::size_t bytes) noexcept
{
    if (!hasWorkAhead())
        return false;
    try {
        const LineNumber line = *lineAhead();
        LineRows& rows = rowsOf(line);
        weighRowsAhead(bytes);
        const std::size_t reach = rows.starts.back() + std::min(bytes, std::size_t(-1) - rows.starts.back());
        extend(line, rows, reach, 0);
    } catch (const std::exception&) {
        // No memory for more rows (std::bad_alloc, or text::Error from the weighing): the rows
        // laid out so far hold; the rest is laid out where it is shown, when it is.
        aheadRefused_ = true;
    }
    return hasWorkAhead();
}

void Layout::evictFar(LineNumber near)
{
    while (cache_.size() > cachedLinesLimit) {
        const LineNumber low = cache_.begin()->first;
        const LineNumber high = std::prev(cache_.end())->first;
        if (near - low > high - near)
            cache_.erase(cache_.begin());
        else
            cache_.erase(std::prev(cache_.end()));
    }
}

} // namespace skrivia::edit
