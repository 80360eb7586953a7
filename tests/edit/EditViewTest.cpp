// The view's rules, once for both platforms: where a point lands and where a byte is drawn, a
// click below the text or on a word, following the caret, the wheel and a resize, the advance
// table from measured widths and the schedule of the work ahead.
#include "PositionPrinters.h"
#include "ViewFixture.h"

#include "edit/EditView.h"
#include "edit/PointerSelection.h"
#include "edit/WordClass.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using skrivia::edit::ByteOffset;
using skrivia::edit::DisplayRow;
using skrivia::edit::EditView;
using skrivia::edit::LineNumber;
using skrivia::edit::MeasuredFont;
using skrivia::edit::PixelPoint;
using skrivia::edit::PixelRect;
using skrivia::edit::Selection;
using skrivia::edit::Subpixels;
using skrivia::edit::WheelNotch;
using view_fixture::cell;

namespace {

// One line of 26 letters in rows of 11 (a to k, l to v, w to z), then "xy" at 28 and 29.
const std::string wrapped = "abcdefghijklmnopqrstuvwxyz\r\nxy";

TEST(EditViewGeometry, APointLandsOnTheNearestPlaceOfTheRowUnderIt)
{
    EditView view;
    view_fixture::setUp(view, wrapped);
    const struct {
        const char* name;
        PixelPoint point;
        ByteOffset offset;
        ByteOffset caret;
        bool endsRow;
    } cases[] = {
        {"the left part of a cell is before its byte", cell(0, 2, 3), ByteOffset(2), ByteOffset(2),
         false},
        {"the right part is after it", cell(0, 2, 5), ByteOffset(3), ByteOffset(3), false},
        {"the left margin is the row's start", {0, 9}, ByteOffset(0), ByteOffset(0), false},
        {"the margin above the first row is on it",
         {cell(0, 1).x, 1},
         ByteOffset(1),
         ByteOffset(1),
         false},
        {"a later row of the line", cell(1, 1), ByteOffset(12), ByteOffset(12), false},
        {"past a row that wraps inside a word: its last letter, or after it for a caret",
         {98, 9},
         ByteOffset(10),
         ByteOffset(11),
         true},
        {"past the end of a line", {98, cell(3, 0).y}, ByteOffset(30), ByteOffset(30), false},
        // The fault this mends: a click below the rows went to the end of the text.
        {"below the last row, the column is kept",
         {cell(0, 1, 2).x, 49},
         ByteOffset(29),
         ByteOffset(29),
         false},
        {"far below it too", {cell(0, 0, 2).x, 400}, ByteOffset(28), ByteOffset(28), false},
        {"above the area on the first row, the column is kept",
         {cell(0, 1, 2).x, -30},
         ByteOffset(1),
         ByteOffset(1),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(view.offsetAt(c.point), c.offset);
        const auto place = view.caretAt(c.point);
        EXPECT_EQ(place.offset, c.caret);
        EXPECT_EQ(place.endsRow, c.endsRow);
    }
}

TEST(EditViewGeometry, AByteIsDrawnInItsCellAndTheCaretBeforeIt)
{
    EditView view;
    view_fixture::setUp(view, wrapped);
    const struct {
        ByteOffset offset;
        PixelRect rect;
    } cases[] = {
        {ByteOffset(0), {4, 4, 12, 14}},
        {ByteOffset(2), {20, 4, 28, 14}},
        {ByteOffset(12), {12, 14, 20, 24}},
        {ByteOffset(26), {36, 24, 37, 34}}, // the line's end: a pixel wide
        {ByteOffset(27), {36, 24, 37, 34}}, // inside the CR LF: taken as its CR
        {ByteOffset(30), {20, 34, 21, 44}}, // the text's end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(view.characterRect(c.offset), c.rect);
    }
    view.editor().select(ByteOffset(11), ByteOffset(11));
    EXPECT_EQ(view.caretRect(), (PixelRect{4, 14, 5, 24})) << "a wrap point starts its row";
    view.editor().select(ByteOffset(11), ByteOffset(11), true);
    EXPECT_EQ(view.caretRect(), (PixelRect{92, 4, 93, 14}))
        << "unless the caret ends the row before";
    view.layout().setFirstShownRow(DisplayRow{LineNumber(0), 2});
    EXPECT_TRUE(view.characterRect(ByteOffset(0)).empty()) << "a row scrolled away is nowhere";
}

TEST(EditViewGeometry, ShownRowsAndAPageFollowTheHeight)
{
    const struct {
        int height;
        int shown;
        int fullyShown;
        std::size_t page;
    } cases[] = {
        {50, 5, 4, 4}, // 46 pixels of rows: four whole and part of a fifth
        {44, 4, 4, 3},
        {5, 1, 1, 1},
        {0, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        EditView view;
        view_fixture::setUp(view, "x", 100, c.height);
        EXPECT_EQ(view.shownRowCount(), c.shown);
        EXPECT_EQ(view.fullyShownRowCount(), c.fullyShown);
        EXPECT_EQ(view.pageRows(), c.page);
    }
}

// The fault this mends: the double-click took the nearest boundary and then the character
// after it, so the right half of a word's last letter selected the space after the word.
TEST(EditViewGeometry, ADoubleClickTakesTheWordOfTheCharacterUnderThePointer)
{
    // Which word a full stop is in is the platform's rule (edit/WordClass.h).
    const bool fullStopApart =
        &skrivia::edit::platformWordClasses == &skrivia::edit::punctuationApart;
    const struct {
        const char* name;
        std::string text;
        PixelPoint point;
        Selection word;
    } cases[] = {
        {"the right half of a word's last letter",
         "mmmm mmmm",
         cell(0, 3, 6),
         {ByteOffset(0), ByteOffset(4)}},
        {"three quarters into the d of world", "hello world.", cell(0, 10, 6),
         fullStopApart ? Selection{ByteOffset(6), ByteOffset(11)}
                       : Selection{ByteOffset(6), ByteOffset(12)}},
        {"three quarters into the full stop", "hello world. Next", cell(0, 11, 6),
         fullStopApart ? Selection{ByteOffset(11), ByteOffset(12)}
                       : Selection{ByteOffset(6), ByteOffset(12)}},
        {"a space selects the run of spaces",
         "ab   cd",
         cell(0, 3, 2),
         {ByteOffset(2), ByteOffset(5)}},
        {"past the end of a line, its last word",
         "ab cd",
         cell(0, 15),
         {ByteOffset(3), ByteOffset(5)}},
        {"past the end of a wrapped row, the row's last word",
         "abcdefghijklmnopqrstuvwxyz",
         {150, cell(0, 0).y},
         {ByteOffset(0), ByteOffset(26)}},
        {"left of the text, the first character's word",
         "ab cd",
         {1, cell(0, 0).y},
         {ByteOffset(0), ByteOffset(2)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditView view;
        view_fixture::setUp(view, c.text, 200);
        skrivia::edit::PointerSelection pointer(view);
        pointer.doubleClick(c.point);
        pointer.release();
        EXPECT_EQ(view.editor().selection(), c.word);
    }
}

TEST(EditViewScrolling, TheViewFollowsTheCaretAndGoesToTheStart)
{
    EditView view;
    view_fixture::setUp(view, view_fixture::manyLines(20));
    const ByteOffset line10 = view.editor().document().lineStart(LineNumber(10));
    view.editor().select(line10, line10);
    view.followCaret();
    EXPECT_EQ(view.layout().firstShownRow(), (DisplayRow{LineNumber(7), 0}))
        << "the caret's row is the last of a page";
    view.followCaret();
    EXPECT_EQ(view.layout().firstShownRow(), (DisplayRow{LineNumber(7), 0})) << "and stays";
    view.showStart();
    EXPECT_EQ(view.layout().firstShownRow(), DisplayRow{});
}

TEST(EditViewScrolling, TheWheelScrollsAsThePlatformSaysAndStopsAtTheEnd)
{
    EditView view;
    view_fixture::setUp(view, view_fixture::manyLines(20)); // 21 lines, the last empty
    const struct {
        const char* name;
        int delta;
        WheelNotch notch;
        std::size_t firstLine;
        bool scrolled;
    } steps[] = {
        {"a notch down, three rows", -120, {3}, 3, true},
        {"half a notch waits", -60, {3}, 3, false},
        {"and the other half scrolls", -60, {3}, 6, true},
        {"a system setting of one row", -120, {1}, 7, true},
        {"a page a notch", -120, {3, true}, 11, true},
        {"up two notches", 240, {3}, 5, true},
        {"far down: the last row last of the four whole rows", -1200, {3}, 17, true},
        {"further down, nothing", -120, {3}, 17, false},
        {"no rows a notch", 120, {0}, 17, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(view.wheel(step.delta, step.notch), step.scrolled);
        EXPECT_EQ(view.layout().firstShownRow().line.index(), step.firstLine);
    }
}

TEST(EditViewScrolling, AResizeRewrapsAndKeepsTheTopRowsFirstByteInView)
{
    EditView view;
    view_fixture::setUp(view, std::string(40, 'a')); // rows at 0, 11, 22, 33
    view.layout().setFirstShownRow(DisplayRow{LineNumber(0), 2});
    ASSERT_EQ(view.layout().span(view.layout().firstShownRow()).start, ByteOffset(22));
    EXPECT_TRUE(view.resize(60, 50)); // rows of 6: at 0, 6, ..., 18, 24
    const auto top = view.layout().span(view.layout().firstShownRow());
    EXPECT_EQ(top.start, ByteOffset(18));
    EXPECT_FALSE(view.resize(60, 80)) << "a new height wraps nothing anew";
    EXPECT_EQ(view.shownRowCount(), 8);
}

TEST(EditViewMeasures, TheAdvanceTableComesFromTheMeasuredWidths)
{
    MeasuredFont font = view_fixture::evenFont();
    font.characterWidth['a'] = 7.4;
    font.characterWidth[0] = 0; // a NUL's character has no width of its own: its mark has
    font.markLabelWidth = 10.2;
    font.averageCharacterWidth = 7.5;
    const auto metrics = skrivia::edit::advanceTable(font);
    EXPECT_EQ(metrics.advance['a'], Subpixels(474)) << "to the nearest 64th";
    EXPECT_EQ(metrics.advance['b'], Subpixels(8 * 64));
    EXPECT_EQ(metrics.advance[0], Subpixels(15 * 64)) << "a mark: its label in whole pixels, and 4";
    EXPECT_EQ(metrics.advance[0x81], Subpixels(15 * 64)) << "an unassigned byte is a mark too";
    EXPECT_EQ(metrics.tabWidth, Subpixels(60 * 64)) << "eight average characters";
}

TEST(EditViewIdleWork, TheWorkAheadRunsInSlicesUntilNoneIsLeft)
{
    EditView view;
    // A line longer than two slices, shown at its start: its rest is laid out ahead.
    view_fixture::setUp(view, std::string(EditView::idleSliceBytes * 5 / 2, 'w'));
    view.layout().shownRows(5);
    ASSERT_TRUE(view.hasIdleWork());
    int slices = 0;
    while (view.idleSlice() && slices < 100)
        ++slices;
    EXPECT_GE(slices, 2) << "one slice lays out about idleSliceBytes";
    EXPECT_LE(slices, 4);
    EXPECT_FALSE(view.hasIdleWork());
}

} // namespace
