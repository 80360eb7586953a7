// The left button as a state machine fed with events and the time: a click, a Shift+click, a
// drag, a double-click and its drag by words, and the scrolling while a drag holds the pointer
// past the area's top or bottom.
#include "PositionPrinters.h"
#include "ViewFixture.h"

#include "edit/PointerSelection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using skrivia::edit::ByteOffset;
using skrivia::edit::EditView;
using skrivia::edit::PixelPoint;
using skrivia::edit::PointerSelection;
using skrivia::edit::Selection;
using view_fixture::cell;

namespace {

TEST(PointerSelection, ClicksAndDragsSelectFromWhereTheyBegan)
{
    // Bytes 0 to 4 are "alpha", 6 to 9 "beta", 11 to 15 "gamma"; the second row starts at byte 11,
    // so cell(1, 3) is byte 14.
    const std::string text = "alpha beta gamma"; // rows "alpha beta " and "gamma"
    const struct {
        const char* name;
        std::function<void(PointerSelection&)> act;
        Selection selection;
    } cases[] = {
        {"a click",
         [](PointerSelection& p) { p.press(cell(0, 2), false); },
         {ByteOffset(2), ByteOffset(2)}},
        {"a Shift+click keeps the anchor",
         [](PointerSelection& p) {
             p.press(cell(0, 1), false);
             p.release();
             // The Shift+press moves only the caret, keeping the anchor the first press set at
             // byte 1.
             p.press(cell(0, 8), true);
         },
         {ByteOffset(1), ByteOffset(8)}},
        {"a drag, onto the next row",
         [](PointerSelection& p) {
             p.press(cell(0, 6), false);
             p.moveTo(cell(0, 9), 0);
             // The drag's caret follows the pointer onto the next row; the second argument of each
             // move is the time.
             p.moveTo(cell(1, 3), 10);
             p.release();
         },
         {ByteOffset(6), ByteOffset(14)}},
        {"a move after the release selects nothing more",
         [](PointerSelection& p) {
             p.press(cell(0, 6), false);
             p.release();
             p.moveTo(cell(1, 3), 10);
         },
         {ByteOffset(6), ByteOffset(6)}},
        {"a double-click's drag goes by whole words, forward",
         [](PointerSelection& p) {
             // The double-click selects "beta", bytes 6 to 10; dragging into "gamma" stretches the
             // caret to that word's end, byte 16.
             p.doubleClick(cell(0, 7));
             p.moveTo(cell(1, 2), 0);
         },
         {ByteOffset(6), ByteOffset(16)}},
        {"and backward, keeping the first word",
         [](PointerSelection& p) {
             p.doubleClick(cell(0, 7));
             // Going back into "alpha", the anchor moves to the end of "beta", byte 10, so the
             // first word stays whole, and the caret goes to byte 0.
             p.moveTo(cell(0, 1), 0);
         },
         {ByteOffset(10), ByteOffset(0)}},
        {"a new press ends the word drag",
         [](PointerSelection& p) {
             p.doubleClick(cell(0, 7));
             p.release();
             p.press(cell(0, 1), false);
             p.moveTo(cell(0, 3), 0);
         },
         {ByteOffset(1), ByteOffset(3)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditView view;
        view_fixture::setUp(view, text);
        // Each case gets a fresh view and pointer, so no earlier click's anchor or word mode
        // carries over.
        PointerSelection pointer(view);
        c.act(pointer);
        EXPECT_EQ(view.editor().selection(), c.selection);
    }
}

TEST(PointerSelection, ADragPastAnEdgeScrollsARowEachIntervalWhileItStaysThere)
{
    EditView view;
    view_fixture::setUp(view, view_fixture::manyLines(40)); // 50 pixels high: five rows shown
    PointerSelection pointer(view);
    const auto first = [&] { return view.layout().firstShownRow().line.index(); };
    pointer.press(cell(1, 2), false);
    pointer.moveTo(cell(2, 2), 1000);
    EXPECT_FALSE(pointer.autoScrolling()) << "inside the area";
    // At y 55 the pointer lies below the area's 50 pixels, which starts the scrolling.
    const PixelPoint below{cell(0, 2).x, 55};
    pointer.moveTo(below, 1000);
    ASSERT_TRUE(pointer.autoScrolling());
    const std::size_t atEdge = first();
    // 49 after entering at 1000: no interval has passed yet.
    pointer.tick(1049);
    EXPECT_EQ(first(), atEdge) << "no row is due before the interval";
    // 150 after 1000 is three intervals of 50, so at least three rows scroll.
    pointer.tick(1150); // three intervals: three rows
    const std::size_t after = first();
    EXPECT_GE(after, atEdge + 3);
    EXPECT_GT(view.editor().selection().caret, view.editor().document().lineStart(skrivia::edit::LineNumber(after)))
        << "the selection follows the rows to the pointer";
    EXPECT_EQ(view.editor().selection().anchor, view.editor().document().lineStart(skrivia::edit::LineNumber(1)) + 2);
    // A tick at the same time adds no interval, so nothing more scrolls.
    pointer.tick(1150);
    EXPECT_EQ(first(), after) << "the same time again: nothing more is due";
    pointer.moveTo(cell(2, 2), 1200);
    EXPECT_FALSE(pointer.autoScrolling()) << "back inside, the scrolling stops";

    // y -3 lies above the top, so the scrolling turns upward.
    pointer.moveTo({cell(0, 2).x, -3}, 2000);
    ASSERT_TRUE(pointer.autoScrolling());
    const std::size_t top = first();
    // 50 after 2000 is one interval: at least one row up.
    pointer.tick(2050);
    EXPECT_LT(first(), top) << "above the area it scrolls up";
    // The release ends the drag, and the scrolling with it.
    pointer.release();
    EXPECT_FALSE(pointer.autoScrolling()) << "the release stops it";
}

} // namespace
