// The work done while the user pauses: the rows laid out ahead. None of it may change a byte, a
// line start or a row.
#include "PositionPrinters.h"
#include "edit/Editor.h"
#include "text/AvailableMemory.h"

#include <gtest/gtest.h>

#include <string>

using skrivia::edit::ByteOffset;
using skrivia::edit::Editor;
using skrivia::edit::Layout;
using skrivia::edit::LayoutMetrics;

namespace {

// Lines of different lengths, a few megabytes of them.
std::string largeText()
{
    std::string text;
    for (std::size_t line = 0; text.size() < (std::size_t(5) << 20); ++line)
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

// After a jump across the text, the editor's work ahead lays out the rows a jump needs, and
// then has nothing left; the rows are a fresh wrap's.
TEST(WorkAhead, AfterAJumpTheRowsAreLaidOutAndNothingIsLeft)
{
    Editor editor;
    std::string text = largeText(); // and a long last line, laid out in several slices
    for (std::size_t words = 0; words < 128 * 1024; ++words)
        text += "abc ";
    editor.setText(text);
    Layout layout(editor.document(), narrowMetrics());
    layout.shownRows(5);
    editor.select(ByteOffset(text.size() - 3), ByteOffset(text.size() - 3));
    ASSERT_TRUE(editor.hasWorkAhead(layout));

    int slices = 0;
    while (editor.workAhead(layout, 64 * 1024))
        ASSERT_LT(++slices, 1000) << "the work ahead does not end";
    EXPECT_GT(slices, 1);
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
        EXPECT_EQ(layout.rowOf(ByteOffset(tabs.size())).indexInLine, tabs.size() / 8 - 1);
        layout.check();
    }
}

} // namespace
