// What each shown row paints: runs of characters placed where the layout puts them, marks in
// boxes, the selection behind the row (a selected line break a space wide), only the rows the
// exposed band meets, and the caret.
#include "PositionPrinters.h"
#include "ViewFixture.h"

#include "edit/PaintPlan.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using skrivia::edit::ByteOffset;
using skrivia::edit::EditView;
using skrivia::edit::PaintPlan;
using skrivia::edit::PixelRect;
using skrivia::edit::planPaint;
using skrivia::edit::Subpixels;

namespace {

// One planned run as the tests compare it: the bytes it paints, half-open, and where it starts
// across the row; the defaulted equality lets whole vectors of runs be compared at once.
struct PlannedRun {
    ByteOffset start;
    ByteOffset end;
    int x; // pixels from the row's left
    bool operator==(const PlannedRun&) const = default;
};

// Prints a run as "[start, end) at x", so a failed comparison shows which run differs.
std::ostream& operator<<(std::ostream& out, const PlannedRun& r)
{
    return out << "[" << r.start << ", " << r.end << ") at " << r.x;
}

// Copies the plan's runs for a row, dividing each x's Subpixels count by 64 and dropping the
// remainder, so the expected values below are whole pixels.
std::vector<PlannedRun> runsOf(const PaintPlan& plan, const skrivia::edit::RowPaint& row)
{
    std::vector<PlannedRun> runs;
    for (const auto& run : plan.runsOf(row))
        runs.push_back({run.start, run.end, run.x.count() / 64});
    return runs;
}

TEST(PaintPlan, RunsBreakAtTabsAndMarks)
{
    EditView view;
    // a b TAB c ^A d: the TAB to 64, c at 64, the mark 14 wide at 72, d at 86.
    view_fixture::setUp(view,
                        "ab\tc\x01"
                        "d",
                        200);
    // The band from 0 to 50 takes in the text's only row.
    const PaintPlan plan = planPaint(view, 0, 50, true);
    ASSERT_EQ(plan.rows.size(), 1u);
    // Neither the TAB at byte 2 nor the mark at byte 4 is in any run: each run ends before one and
    // the next begins after it, which gives three runs for six bytes.
    EXPECT_EQ(runsOf(plan, plan.rows[0]),
              (std::vector<PlannedRun>{{ByteOffset(0), ByteOffset(2), 0},
                                       {ByteOffset(3), ByteOffset(4), 64},
                                       {ByteOffset(5), ByteOffset(6), 86}}));
    // The mark is drawn apart from the runs, as a box, and keeps its own byte offset.
    const auto marks = plan.marksOf(plan.rows[0]);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].at, ByteOffset(4));
    EXPECT_EQ(marks[0].box, (PixelRect{77, 6, 89, 12})) << "inside its 14 pixels at 76";
    // The row's top at 4, plus 8.
    EXPECT_EQ(plan.rows[0].baseline, 4 + 8);
}

TEST(PaintPlan, TheSelectionIsPlannedBehindEachRowItCovers)
{
    // a b CR LF c d CR LF e: rows at 0, 4 and 8.
    const struct {
        const char* name;
        ByteOffset anchor;
        ByteOffset caret;
        bool focused;
        // One entry per shown row: the rectangle painted behind it, or nullopt where none of that
        // row is selected.
        std::vector<std::optional<PixelRect>> selected;
    } cases[] = {
        {"within a row",
         ByteOffset(0),
         ByteOffset(1),
         true,
         {PixelRect{4, 4, 12, 14}, std::nullopt, std::nullopt}},
        {"across a line break: the break a space wide",
         ByteOffset(5),
         ByteOffset(1),
         true,
         {PixelRect{12, 4, 28, 14}, PixelRect{4, 14, 12, 24}, std::nullopt}},
        {"only the break",
         ByteOffset(2),
         ByteOffset(4),
         true,
         {PixelRect{20, 4, 28, 14}, std::nullopt, std::nullopt}},
        {"the whole text",
         ByteOffset(0),
         ByteOffset(9),
         true,
         {PixelRect{4, 4, 28, 14}, PixelRect{4, 14, 28, 24}, PixelRect{4, 24, 12, 34}}},
        {"without the focus, none",
         ByteOffset(0),
         ByteOffset(9),
         false,
         {std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditView view;
        view_fixture::setUp(view, "ab\r\ncd\r\ne");
        // The anchor may lie after the caret, as in the second case; the rectangles are the same
        // whichever way the selection runs.
        view.editor().select(c.anchor, c.caret);
        const PaintPlan plan = planPaint(view, 0, 50, c.focused);
        // Three lines give three rows, so each case lists three entries.
        ASSERT_EQ(plan.rows.size(), c.selected.size());
        for (std::size_t i = 0; i < plan.rows.size(); ++i)
            EXPECT_EQ(plan.rows[i].selected, c.selected[i]) << "row " << i;
    }
}

TEST(PaintPlan, OnlyTheRowsTheExposedBandMeetsArePlanned)
{
    EditView view;
    view_fixture::setUp(view, "a\r\nb\r\nc\r\nd\r\ne\r\nf"); // rows at 4, 14, 24, 34, 44
    // A band's bottom is not part of it: 14 to 24 meets only the row that starts at 14, and 0 to 4
    // ends where the first row begins, so it plans none.
    const struct {
        int top;
        int bottom;
        std::vector<ByteOffset> rowStarts;
    } cases[] = {
        {0, 50, {ByteOffset(0), ByteOffset(3), ByteOffset(6), ByteOffset(9), ByteOffset(12)}},
        {15, 25, {ByteOffset(3), ByteOffset(6)}},
        {14, 24, {ByteOffset(3)}},
        {0, 4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        std::vector<ByteOffset> starts;
        for (const auto& row : planPaint(view, c.top, c.bottom, true).rows)
            starts.push_back(row.row.start);
        EXPECT_EQ(starts, c.rowStarts);
    }
}

TEST(PaintPlan, TheCaretIsWhereItsRowIsShown)
{
    EditView view;
    view_fixture::setUp(view, "ab\r\ncd");
    // Byte 5 lies after the 'c', since "ab\r\n" is four bytes; that puts the caret on the second
    // row, 14 to 24, at x 12.
    view.editor().select(ByteOffset(5), ByteOffset(5));
    EXPECT_EQ(planPaint(view, 0, 50, true).caret, (PixelRect{12, 14, 13, 24}));
    EXPECT_EQ(planPaint(view, 0, 50, true).caret, view.caretRect()) << "as the view says";
    // The band from 0 to 10 meets only the first row, so the caret on the second is left empty.
    EXPECT_TRUE(planPaint(view, 0, 10, true).caret.empty()) << "its row is not in the band painted";
    view.layout().setFirstShownRow(skrivia::edit::DisplayRow{skrivia::edit::LineNumber(1), 0});
    EXPECT_EQ(planPaint(view, 0, 50, true).caret, (PixelRect{12, 4, 13, 14}));
}

} // namespace
