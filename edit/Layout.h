#pragma once
// Word wrap for one view of a document: which bytes of each line go on which display row, and
// the view's first shown row. Rows are laid out from a 256-entry advance table of the font,
// only for the lines that are shown or passed through, and kept in a cache per line that is
// filled lazily: a line's rows are known from its start up to where they were last needed.
// After an edit inside a line the rows are laid out again from just before the edit until a row
// starts where an old one did (shifted by the edit), and the old rows after it are kept.
//
// A line's rows end by the rule of RowWrap. An offset at a wrap point belongs to the row it
// starts. What a jump may need (the rest of a long line that is shown or was passed through, the
// line above the view, the document's last line) is laid out ahead in slices while the user
// waits for nothing, so that Ctrl+End, Page Up and the rest find their rows ready.
#include "Document.h"
#include "Positions.h"
#include "RowStarts.h"
#include "RowWrap.h"

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

namespace skrivia::edit {

// A shown row: where its bytes lie.
struct RowSpan {
    DisplayRow row;
    ByteOffset start;
    ByteOffset end; // the line's end for its last row, else the next row's start
};

class Layout final : public EditObserver {
public:
    // The view observes document until it is destroyed. rewrapRowLimit bounds the rows laid
    // out again after an edit before the rest of the line is left to be laid out when needed;
    // rowsPerBlock is the size of the blocks a line's row starts are kept in.
    Layout(Document& document, const LayoutMetrics& metrics, std::size_t rewrapRowLimit = 256,
           std::size_t rowsPerBlock = 1024);
    ~Layout();
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    const LayoutMetrics& metrics() const { return wrap_.metrics(); }
    void setMetrics(const LayoutMetrics& metrics); // lays out everything anew when next needed

    DisplayRow rowOf(ByteOffset offset);
    // Tolerant: a row index beyond the line's rows means its last row.
    RowSpan span(DisplayRow row);
    bool isLastRowOfLine(DisplayRow row);
    std::optional<DisplayRow> rowBelow(DisplayRow row);
    std::optional<DisplayRow> rowAbove(DisplayRow row);
    // The row count rows below row (above for a negative count), or the last (first) row where
    // the text ends first; missing says how many rows were not there.
    struct RowWalk {
        DisplayRow row;
        long missing = 0;
    };
    RowWalk rowsAway(DisplayRow row, long count);

    // Columns are in subpixels from the row's left, the unit of the metrics.
    // Where a byte drawn at column x ends: the painter places glyphs by the same rule.
    Subpixels advanceFrom(Subpixels x, unsigned char byte) const;

    // The column of offset, from start to end of the given row: a wrapped row's end is
    // where its last character ends, though the offset itself starts the next row.
    Subpixels xInRow(const RowSpan& row, ByteOffset offset) const;
    // The offset in row nearest to a column.
    ByteOffset offsetAt(DisplayRow row, Subpixels x);

    // Where a caret put at column x of row goes: as offsetAt, but past the end of a row
    // that wraps inside a word, after its last byte, where endsRow says that it is drawn at the
    // end of this row rather than at the start of the next.
    struct CaretPlace {
        ByteOffset offset;
        bool endsRow = false;
    };
    CaretPlace caretAt(DisplayRow row, Subpixels x);
    // A row that is not its line's last and ends in no space: a word too long for a row.
    bool wrapsInsideWord(const RowSpan& row);

    // The view: its first shown row, and the rows from there.
    DisplayRow firstShownRow();
    void setFirstShownRow(DisplayRow row);
    // Scrolls by delta rows; with shownRows, a scroll down stops where the last row is the
    // last of that many shown, as a text box stops at its end.
    void scrollRows(long delta, std::size_t shownRows = 0);
    // Scrolls as little as puts the caret's row among the shown ones.
    void followCaret(ByteOffset caret, std::size_t shownRows);
    std::vector<RowSpan> shownRows(std::size_t count);

    // Every row start of a line, as offsets in the document; lays the whole line out.
    std::vector<ByteOffset> rowStartsOfLine(LineNumber line);
    // The rows of the whole document. A line whose rows are cached answers from the cache; any
    // other is laid out from its last cached row to count the rest, which is not kept. Without
    // a wrap width each line is one row and nothing is laid out.
    std::size_t rowCount();
    std::size_t cachedLineCount() const { return cache_.size(); }
    // How many rows this view has laid out so far, a measure of the work done.
    std::size_t rowsLaidOut() const { return rowsLaidOut_; }

    // Lays out about bytes more of what a jump may need; says whether more remains. Once
    // nothing does, it does nothing until an edit, a scroll or new metrics give it work. Where
    // there is no memory for more rows (what they may take is weighed against the memory
    // available, as a load's text is), it stops until the next edit or new metrics.
    bool layOutAhead(std::size_t bytes) noexcept;
    bool hasWorkAhead() { return !aheadRefused_ && lineAhead().has_value(); }

    // Raises std::logic_error when a cached row disagrees with laying its line out afresh.
    void check();

    // Follows an edit; where there is no memory for that, the rows are laid out anew when next
    // needed instead.
    void textChanged(const EditEvent& event) noexcept override;

private:
    struct LineRows {
        explicit LineRows(std::size_t rowsPerBlock) : starts(rowsPerBlock) {}
        RowStarts starts;      // from the line's start; the first is 0
        bool complete = false; // the last start's row ends at the line's end
    };

    LineRows& rowsOf(LineNumber line);
    void extend(LineNumber line, LineRows& rows, std::size_t offsetInLine, std::size_t row);
    LineRows& rowsThroughOffset(LineNumber line, std::size_t offsetInLine);
    LineRows& rowsThroughRow(LineNumber line, std::size_t row);
    LineRows& allRows(LineNumber line);
    std::size_t rowCountOfLine(LineNumber line, ByteOffset lineStart, std::size_t length);
    std::size_t nextRowStart(ByteOffset lineStart, std::size_t from, std::size_t lineLength) const;
    void rewrap(LineNumber line, const EditEvent& event);
    std::optional<LineNumber> lineAhead();
    void renumber(const EditEvent& event);
    void evictFar(LineNumber near);
    void weighRowsAhead(std::size_t bytes);

    Document& document_;
    RowWrap wrap_;
    std::size_t rewrapRowLimit_;
    std::size_t rowsPerBlock_;
    std::map<LineNumber, LineRows> cache_;
    ByteOffset top_; // an offset in the first shown row
    std::size_t rowsLaidOut_ = 0;
    bool aheadRefused_ = false; // the memory could not take the rows laid out ahead
    std::size_t weighedUpTo_ = 0; // rowsLaidOut_ * bytesPerRowAtMost the memory was found to take
};

} // namespace skrivia::edit
