// The work done while the user pauses: the gap of a large text brought to the caret in slices,
// then the rows laid out ahead. None of it may change a byte, a line start or a row.
#include "edit/Editor.h"
#include "text/AvailableMemory.h"

#include <gtest/gtest.h>

#include <string>

using skrivia::edit::Document;
using skrivia::edit::Editor;
using skrivia::edit::Layout;
using skrivia::edit::LayoutMetrics;

namespace {

// Lines of different lengths, several times the distance at which the gap is near enough.
std::string largeText()
{
    std::string text;
    for (std::size_t line = 0; text.size() < 5 * Document::nearEnough; ++line)
        text += std::string(line % 97, char('a' + line % 26)) + " word\r\n";
    return text;
}

LayoutMetrics narrowMetrics()
{
    LayoutMetrics metrics;
    metrics.advance.fill(skrivia::edit::Subpixels(1));
    metrics.tabWidth = skrivia::edit::Subpixels(8);
    metrics.wrapWidth = skrivia::edit::Subpixels(30);
    return metrics;
}

// Whichever way the gap must go, it gets there a slice at a time and the text stays as it was;
// an edit at the far place afterwards lands where it should.
TEST(WorkAhead, TheGapComesToTheFarPlaceInSlicesAndChangesNoByte)
{
    const std::string text = largeText();
    struct Jump {
        std::size_t from;
        std::size_t to;
    };
    for (const Jump& jump :
         {Jump{0, text.size()}, Jump{text.size(), 7}, Jump{text.size() / 2, 2}}) {
        Document document;
        document.assign(text);
        ASSERT_TRUE(document.moveGapToward(jump.from, text.size()));
        ASSERT_FALSE(document.gapNear(jump.to));
        int slices = 0;
        while (!document.moveGapToward(jump.to, Document::nearEnough / 4))
            ASSERT_LT(++slices, 100) << "the gap comes no nearer";
        EXPECT_GT(slices, 2) << "from " << jump.from << " to " << jump.to;
        EXPECT_EQ(document.text().str(), text);
        document.check();

        document.insert(jump.to, "<b>");
        EXPECT_EQ(document.text().str(), text.substr(0, jump.to) + "<b>" + text.substr(jump.to));
        document.check();
    }
}

// After a jump across the text, the editor's work ahead first brings the gap to the caret,
// then lays out the rows a jump needs, and then has nothing left; the rows are a fresh wrap's.
TEST(WorkAhead, AfterAJumpTheGapFollowsTheCaretThenTheRowsAreLaidOut)
{
    Editor editor;
    const std::string text = largeText();
    editor.setText(text);
    Layout layout(editor.document(), narrowMetrics());
    layout.shownRows(5);
    editor.select(text.size() - 3, text.size() - 3);
    ASSERT_FALSE(editor.document().gapNear(editor.selection().caret));
    ASSERT_TRUE(editor.hasWorkAhead(layout));

    int slices = 0;
    while (editor.workAhead(layout, 64 * 1024))
        ASSERT_LT(++slices, 1000) << "the work ahead does not end";
    EXPECT_GT(slices, 1);
    EXPECT_TRUE(editor.document().gapNear(editor.selection().caret));
    EXPECT_FALSE(editor.hasWorkAhead(layout));
    EXPECT_FALSE(layout.hasWorkAhead());
    EXPECT_EQ(editor.text().str(), text);
    editor.check();
    layout.check();

    editor.type("x");
    EXPECT_EQ(editor.text().str(),
              text.substr(0, text.size() - 3) + "x" + text.substr(text.size() - 3));
}

// The rows a long line keeps are weighed before the work ahead lays them out: where the memory
// available would not take them, it stops, and the line is laid out where it is shown.
TEST(WorkAhead, RowsTheMemoryWouldNotTakeAreNotLaidOutAhead)
{
    const std::string tabs(4 << 20, '\t'); // eight TABs to a row: half a million rows
    LayoutMetrics metrics = narrowMetrics();
    metrics.wrapWidth = skrivia::edit::Subpixels(64);
    const struct {
        const char* name;
        std::size_t available;
        bool laidOutAhead;
    } machines[] = {
        {"nothing beyond what the program keeps for itself", std::size_t(64) << 20, false},
        {"room to spare", std::size_t(1) << 34, true},
    };
    for (const auto& machine : machines) {
        SCOPED_TRACE(machine.name);
        Editor editor;
        editor.setText(tabs);
        Layout layout(editor.document(), metrics);
        layout.shownRows(5);
        const skrivia::text::MemoryFigure figure(machine.available);
        int slices = 0;
        while (editor.workAhead(layout, 256 * 1024))
            ASSERT_LT(++slices, 1000) << "the work ahead does not end";
        EXPECT_FALSE(layout.hasWorkAhead());
        const std::size_t ahead = layout.rowsLaidOut();
        EXPECT_EQ(ahead > 500'000, machine.laidOutAhead) << ahead << " rows laid out";
        // Ctrl+End: the line's last row is laid out where it is shown, as before.
        editor.move(skrivia::edit::CaretMove::DocumentEnd, false, layout, 5);
        layout.followCaret(editor.selection().caret, 5);
        EXPECT_EQ(layout.rowOf(tabs.size()).indexInLine, tabs.size() / 8 - 1);
        layout.check();
    }
}

} // namespace
