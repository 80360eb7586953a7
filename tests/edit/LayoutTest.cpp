#include "edit/Layout.h"

#include "edit/Editor.h"

#include "PositionPrinters.h"
#include "ReferenceWrap.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

using skrivia::edit::ByteOffset;
using skrivia::edit::CaretMove;
using skrivia::edit::DisplayRow;
using skrivia::edit::Document;
using skrivia::edit::Editor;
using skrivia::edit::Layout;
using skrivia::edit::LayoutMetrics;
using skrivia::edit::LineNumber;
using skrivia::edit::Selection;
using skrivia::edit::Subpixels;
using skrivia::edit::test::referenceRows;
using skrivia::edit::test::widthOf;

namespace {

LayoutMetrics evenMetrics(int wrapWidth, int tabWidth = 8)
{
    LayoutMetrics metrics;
    metrics.advance.fill(Subpixels(1));
    metrics.tabWidth = Subpixels(tabWidth);
    metrics.wrapWidth = Subpixels(wrapWidth);
    return metrics;
}

// Narrow and wide letters, so that rows hold different numbers of bytes.
LayoutMetrics unevenMetrics(int wrapWidth)
{
    LayoutMetrics metrics = evenMetrics(wrapWidth, 12);
    for (std::size_t b = 0; b < 256; ++b)
        metrics.advance[b] = Subpixels(2 + int(b % 4));
    metrics.advance['i'] = Subpixels(1);
    metrics.advance['W'] = Subpixels(7);
    metrics.advance[0xC5] = Subpixels(40); // wider than any row
    return metrics;
}

std::vector<std::string> rowsOf(Layout& layout, const Document& document, LineNumber line)
{
    std::vector<ByteOffset> starts = layout.rowStartsOfLine(line);
    starts.push_back(document.lineEnd(line));
    std::vector<std::string> rows;
    for (std::size_t row = 0; row + 1 < starts.size(); ++row)
        rows.push_back(document.text().copy(starts[row], starts[row + 1]));
    return rows;
}

struct WrapCase {
    const char* name;
    std::string line;
    int wrapWidth;
    std::vector<std::string> rows;
};

TEST(Layout, WrapsAtSpacesAndWithinLongRuns)
{
    const WrapCase cases[] = {
        {"at the last space that fits", "aaa bbb ccc", 10, {"aaa bbb ", "ccc"}},
        {"a space that just fits stays", "aaaa bbbb", 5, {"aaaa ", "bbbb"}},
        {"a run longer than the width", "abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
        {"a run after a word", "ab cdefghijkl", 5, {"ab ", "cdefg", "hijkl"}},
        {"runs of spaces", "a          b", 4, {"a   ", "    ", "   b"}},
        {"a line that fits", "short", 10, {"short"}},
        {"an empty line", "", 10, {""}},
        {"lone CR and LF are bytes", "ab\rcd\nef", 4, {"ab\rc", "d\nef"}},
        {"a tab to the next stop", "ab\tc", 5, {"ab\tc"}},
        {"a tab beyond the edge", "abcdef\tx", 7, {"abcdef", "\tx"}},
        {"tabs to the stops that fit", "\t\t\t\t\t", 9, {"\t\t", "\t\t", "\t"}},
        {"a run of tabs after a letter", "a\t\t\tb c", 9, {"a\t\t", "\tb c"}},
        {"a tab wider than the row", "\t\tab", 3, {"\t", "\t", "ab"}},
        {"no wrap", "aaa bbb ccc ddd", 0, {"aaa bbb ccc ddd"}},
    };
    for (const WrapCase& c : cases) {
        Document document;
        document.assign(c.line);
        Layout layout(document, evenMetrics(c.wrapWidth, 4));
        EXPECT_EQ(rowsOf(layout, document, LineNumber{0}), c.rows) << c.name;
    }
}

TEST(Layout, ACharacterWiderThanTheRowIsARowOfItsOwn)
{
    Document document;
    document.assign("\xC5\xC5i");
    Layout layout(document, unevenMetrics(10));
    EXPECT_EQ(rowsOf(layout, document, LineNumber{0}),
              (std::vector<std::string>{"\xC5", "\xC5", "i"}));
}

// A row's end depends on the first byte that did not fit, which can be the start of the row
// after next: a narrow row start, a space, a wide byte alone on a row, then the byte that
// decided. Erasing that byte lets the first row take the wide one back.
TEST(Layout, AnEditTwoRowsOnCanChangeARow)
{
    Document document;
    document.assign("i WW");
    Layout layout(document, unevenMetrics(11));
    ASSERT_EQ(rowsOf(layout, document, LineNumber{0}), (std::vector<std::string>{"i ", "W", "W"}));
    document.erase(ByteOffset(3), ByteOffset(4));
    EXPECT_EQ(rowsOf(layout, document, LineNumber{0}), (std::vector<std::string>{"i W"}));
}

// Lays out only what is asked for: a view at the top of a long document lays out no more
// lines than it shows, and its first rows of a long line no more than those rows.
TEST(Layout, LaysOutOnlyTheLinesThatAreShown)
{
    std::string text;
    for (int line = 0; line < 2000; ++line)
        text += "a line of some words\r\n";
    text += std::string(100000, 'x');
    Document document;
    document.assign(text);
    Layout layout(document, evenMetrics(10));
    EXPECT_EQ(layout.shownRows(5).size(), 5u);
    EXPECT_LE(layout.cachedLineCount(), 3u);

    layout.setFirstShownRow(DisplayRow{LineNumber{2000}, 0});
    const auto shown = layout.shownRows(3);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].row, (DisplayRow{LineNumber{2000}, 2}));
    EXPECT_EQ(shown[2].end - shown[2].start, 10u);
    EXPECT_FALSE(layout.isLastRowOfLine(shown[2].row));
    EXPECT_LE(layout.rowsLaidOut(), 16u); // of 10 000 in the long line alone
    layout.check();
}

struct PropertyParameters {
    unsigned randomStart; // where the random run begins
    std::size_t rewrapRowLimit;
    bool even;
    std::size_t rowsPerBlock;
    bool longLines; // no line breaks: a few lines of thousands of bytes and hundreds of rows
};

void PrintTo(const PropertyParameters& p, std::ostream* out)
{
    *out << "random start " << p.randomStart << ", rewrap limit " << p.rewrapRowLimit
         << (p.even ? ", even" : ", uneven") << ", blocks of " << p.rowsPerBlock
         << (p.longLines ? ", long lines" : "");
}

class LayoutProperty : public testing::TestWithParam<PropertyParameters> {};

std::string randomPiece(std::mt19937& random, bool longLines = false)
{
    static constexpr const char* pieces[] = {
        "word ",          "i",    "WW", " ",  "  ", "\t",  "\t\t\t",
        "longerwordhere", "\xC5", "ab", "\r", "\n", "\r\n"};
    return pieces[random() % (std::size(pieces) - (longLines ? 1 : 0))];
}

// After random edits, the rows the layout keeps up incrementally are those a fresh wrap of
// the same text gives, while lines are laid out ahead a slice at a time in between; every row
// fits the width or is one byte, and a line's rows join to it.
TEST_P(LayoutProperty, IncrementalRowsEqualAFreshWrap)
{
    const PropertyParameters parameters = GetParam();
    std::mt19937 random(parameters.randomStart);
    const LayoutMetrics metrics = parameters.even ? evenMetrics(17, 4) : unevenMetrics(30);
    Document document;
    std::string text;
    for (int piece = 0; piece < 400; ++piece)
        text += randomPiece(random, parameters.longLines);
    document.assign(text);
    Layout layout(document, metrics, parameters.rewrapRowLimit, parameters.rowsPerBlock);

    for (int step = 0; step < 600; ++step) {
        // Some lines laid out whole, some only as far as an offset in them, some ahead.
        for (int look = 0; look < 3; ++look) {
            const ByteOffset offset(random() % (document.size() + 1));
            switch (random() % 4) {
            case 0:
                layout.rowStartsOfLine(document.lineOf(offset));
                break;
            case 1:
                layout.layOutAhead(random() % 200);
                break;
            case 2:
                layout.setFirstShownRow(layout.rowOf(offset));
                break;
            default:
                layout.rowOf(offset);
            }
        }
        const ByteOffset at(random() % (document.size() + 1));
        if (random() % 3 == 0) {
            const ByteOffset to = std::min(document.length(), at + random() % 40);
            document.erase(at, to);
        } else {
            std::string bytes;
            for (int piece = int(random() % 4); piece >= 0; --piece)
                bytes += randomPiece(random, parameters.longLines);
            document.insert(at, bytes);
        }
        ASSERT_NO_THROW(layout.check()) << "step " << step;
        const LineNumber line = document.lineOf(at);
        const std::string lineBytes =
            document.text().copy(document.lineStart(line), document.lineEnd(line));
        ASSERT_EQ(rowsOf(layout, document, line), referenceRows(lineBytes, metrics)) << step;
        if (step % 50 == 0) {
            Layout fresh(document, metrics);
            std::size_t rows = 0;
            for (LineNumber line{0}; line <= document.lastLine(); ++line)
                rows += fresh.rowStartsOfLine(line).size();
            ASSERT_EQ(layout.rowCount(), rows) << "step " << step;
        }
    }

    Layout fresh(document, metrics);
    for (LineNumber line{0}; line <= document.lastLine(); ++line) {
        const std::vector<std::string> rows = rowsOf(layout, document, line);
        ASSERT_EQ(rows, rowsOf(fresh, document, line));
        std::string joined;
        for (const std::string& row : rows) {
            EXPECT_TRUE(row.size() == 1 || widthOf(row, metrics) <= metrics.wrapWidth) << row;
            joined += row;
        }
        EXPECT_EQ(joined, document.text().copy(document.lineStart(line), document.lineEnd(line)));
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, LayoutProperty,
                         testing::Values(PropertyParameters{1, 256, true, 1024, false},
                                         PropertyParameters{2, 256, false, 1024, false},
                                         PropertyParameters{3, 1, true, 1024, false},
                                         PropertyParameters{4, 2, false, 1024, false},
                                         PropertyParameters{5, 256, true, 2, true},
                                         PropertyParameters{6, 256, false, 3, true},
                                         PropertyParameters{7, 2, true, 1, true},
                                         PropertyParameters{8, 3, false, 4, false}),
                         [](const testing::TestParamInfo<PropertyParameters>& info) {
                             const PropertyParameters& p = info.param;
                             return "Start" + std::to_string(p.randomStart) + "Limit" +
                                    std::to_string(p.rewrapRowLimit) +
                                    (p.even ? "Even" : "Uneven") + "Blocks" +
                                    std::to_string(p.rowsPerBlock) +
                                    (p.longLines ? "LongLines" : "");
                         });

// The count of the document's rows lays out only the lines the cache lacks, keeps none of
// them, and without a wrap width lays out nothing.
TEST(Layout, CountsRowsLayingOutOnlyWhatTheCacheLacks)
{
    Document document;
    document.assign("aaa bbb ccc\r\n" + std::string(25, 'x') + "\r\n\r\nshort");
    Layout layout(document, evenMetrics(5));
    layout.rowStartsOfLine(LineNumber{0});               // all 3 rows
    layout.rowOf(document.lineStart(LineNumber{1}) + 7); // 3 of the line's 5 row starts
    std::size_t before = layout.rowsLaidOut();
    EXPECT_EQ(layout.rowCount(), 3u + 5u + 1u + 1u);
    EXPECT_EQ(layout.rowsLaidOut() - before, 3u + 1u + 1u);
    EXPECT_EQ(layout.cachedLineCount(), 2u);
    layout.check();

    for (LineNumber line{0}; line <= document.lastLine(); ++line)
        layout.rowStartsOfLine(line);
    before = layout.rowsLaidOut();
    EXPECT_EQ(layout.rowCount(), 10u);
    EXPECT_EQ(layout.rowsLaidOut(), before);

    Layout unwrapped(document, evenMetrics(0));
    EXPECT_EQ(unwrapped.rowCount(), 4u);
    EXPECT_EQ(unwrapped.rowsLaidOut(), 0u);
}

// Typing inside a long run without spaces moves every wrap point after it: the layout lays out
// only a bounded number of rows again and the rest when they are needed.
TEST(Layout, TypingInALongRunLaysOutTheRestWhenNeeded)
{
    Document document;
    document.assign(std::string(5000, 'x') + " end");
    Layout layout(document, evenMetrics(10), 4);
    ASSERT_EQ(layout.rowStartsOfLine(LineNumber{0}).size(), 501u);
    const std::size_t before = layout.rowsLaidOut();
    document.insert(ByteOffset(3), "y");
    EXPECT_LE(layout.rowsLaidOut() - before, 4u);
    EXPECT_EQ(layout.rowOf(ByteOffset(15)), (DisplayRow{LineNumber{0}, 1}));
    EXPECT_EQ(layout.rowStartsOfLine(LineNumber{0}).size(), 501u);
    EXPECT_EQ(layout.span(DisplayRow{LineNumber{0}, 500}).start, ByteOffset(5000));
    layout.check();
}

// A keystroke in a long line of words lays out a few rows, wherever in the line it falls, and
// the rows after it, in blocks of their own, stay laid out.
TEST(Layout, AKeystrokeInALongLineLaysOutAFewRows)
{
    std::string line;
    while (line.size() < 200000)
        line += "word and more words ";
    Document document;
    document.assign(line);
    Layout layout(document, evenMetrics(30), 256, 16);
    layout.rowOf(document.length());
    const std::size_t rows = layout.rowStartsOfLine(LineNumber{0}).size();
    for (const ByteOffset at :
         {ByteOffset(0), ByteOffset(document.size() / 2), document.length()}) {
        const std::size_t before = layout.rowsLaidOut();
        document.insert(at, "x");
        EXPECT_LE(layout.rowsLaidOut() - before, 6u) << at;
        EXPECT_EQ(layout.rowStartsOfLine(LineNumber{0}).size(), rows);
        document.erase(at, at + 1);
    }
    layout.check();
}

// Laid out ahead in slices, a long line's rows are ready for a jump to its end and back: the
// jumps lay out nothing more, and once everything is ready a slice does nothing at all. An edit
// that moves every wrap point gives work again, and the rows are then those of a fresh wrap.
TEST(Layout, LaidOutAheadAJumpFindsItsRows)
{
    Document document;
    document.assign(std::string(3000, 'x') + "\t\t" + std::string(3000, 'y'));
    const LayoutMetrics metrics = evenMetrics(10);
    Layout layout(document, metrics, 4, 8);
    layout.shownRows(3);
    ASSERT_TRUE(layout.hasWorkAhead());
    int slices = 0;
    while (layout.layOutAhead(100))
        ++slices;
    EXPECT_GT(slices, 20);
    EXPECT_FALSE(layout.hasWorkAhead());

    const std::size_t laidOut = layout.rowsLaidOut();
    layout.followCaret(document.length(), 3);
    EXPECT_EQ(layout.firstShownRow(),
              (DisplayRow{LineNumber{0}, 599})); // of 602: the tabs take two
    layout.followCaret(ByteOffset(0), 3);
    EXPECT_EQ(layout.rowsLaidOut(), laidOut);
    EXPECT_FALSE(layout.layOutAhead(100));
    EXPECT_EQ(layout.rowsLaidOut(), laidOut);

    document.insert(ByteOffset(0), "z");
    EXPECT_TRUE(layout.hasWorkAhead());
    while (layout.layOutAhead(1000)) {
    }
    const std::string line = document.text().str();
    EXPECT_EQ(rowsOf(layout, document, LineNumber{0}), referenceRows(line, metrics));
    layout.check();
}

// Scrolling through many lines keeps the rows of a bounded number of them.
TEST(Layout, TheCacheForgetsLinesFarAway)
{
    std::string text;
    for (int line = 0; line < 6000; ++line)
        text += "x\r\n";
    Document document;
    document.assign(text);
    Layout layout(document, evenMetrics(10));
    layout.scrollRows(6000);
    EXPECT_EQ(layout.firstShownRow(), (DisplayRow{LineNumber{6000}, 0}));
    EXPECT_LT(layout.cachedLineCount(), 6000u);
    layout.scrollRows(-6000);
    EXPECT_EQ(layout.firstShownRow(), (DisplayRow{LineNumber{0}, 0}));
    layout.check();
}

// A text of three wrapped rows and a short line after it.
class RowMoves : public testing::Test {
protected:
    RowMoves() : layout(editor.document(), evenMetrics(5))
    {
        editor.setText("aaaa bbbb cccc\r\nd");
    }

    Selection moved(CaretMove how, bool extend = false, std::size_t pageRows = 1)
    {
        editor.move(how, extend, layout, pageRows);
        return editor.selection();
    }

    Editor editor;
    Layout layout;
};

TEST_F(RowMoves, UpAndDownKeepThePixelColumn)
{
    editor.select(ByteOffset(2), ByteOffset(2));
    EXPECT_EQ(moved(CaretMove::RowDown), (Selection{ByteOffset(7), ByteOffset(7)}));
    EXPECT_EQ(moved(CaretMove::RowDown), (Selection{ByteOffset(12), ByteOffset(12)}));
    EXPECT_EQ(moved(CaretMove::RowDown),
              (Selection{ByteOffset(17), ByteOffset(17)})); // "d" is shorter: its end
    EXPECT_EQ(moved(CaretMove::RowDown),
              (Selection{ByteOffset(17), ByteOffset(17)})); // no row below
    EXPECT_EQ(moved(CaretMove::RowUp),
              (Selection{ByteOffset(12), ByteOffset(12)})); // the column is still 2
    EXPECT_EQ(moved(CaretMove::RowUp, true), (Selection{ByteOffset(12), ByteOffset(7)}));
    EXPECT_EQ(moved(CaretMove::CharacterLeft), (Selection{ByteOffset(7), ByteOffset(7)}));
    EXPECT_EQ(moved(CaretMove::CharacterLeft), (Selection{ByteOffset(6), ByteOffset(6)}));
    EXPECT_EQ(moved(CaretMove::RowUp),
              (Selection{ByteOffset(1), ByteOffset(1)})); // a new column: 1
}

TEST_F(RowMoves, HomeAndEndStayInTheRow)
{
    editor.select(ByteOffset(7), ByteOffset(7));
    EXPECT_EQ(moved(CaretMove::RowEnd),
              (Selection{ByteOffset(9), ByteOffset(9)})); // before the space that wraps
    EXPECT_EQ(moved(CaretMove::RowStart, true), (Selection{ByteOffset(9), ByteOffset(5)}));
    editor.select(ByteOffset(11), ByteOffset(11));
    EXPECT_EQ(moved(CaretMove::RowEnd),
              (Selection{ByteOffset(14), ByteOffset(14)})); // a line's last row: its end
}

TEST_F(RowMoves, PagesAndTheEnds)
{
    editor.select(ByteOffset(1), ByteOffset(1));
    EXPECT_EQ(moved(CaretMove::PageDown, false, 2), (Selection{ByteOffset(11), ByteOffset(11)}));
    EXPECT_EQ(moved(CaretMove::PageDown, true, 2), (Selection{ByteOffset(11), ByteOffset(17)}));
    EXPECT_EQ(moved(CaretMove::PageUp, false, 9), (Selection{ByteOffset(1), ByteOffset(1)}));
    EXPECT_EQ(moved(CaretMove::DocumentEnd, true), (Selection{ByteOffset(1), ByteOffset(17)}));
    EXPECT_EQ(moved(CaretMove::DocumentStart), (Selection{ByteOffset(0), ByteOffset(0)}));
}

TEST_F(RowMoves, WordsAndCharactersCrossLines)
{
    editor.select(ByteOffset(14), ByteOffset(14));
    EXPECT_EQ(moved(CaretMove::CharacterRight), (Selection{ByteOffset(16), ByteOffset(16)}));
    EXPECT_EQ(moved(CaretMove::WordLeft), (Selection{ByteOffset(14), ByteOffset(14)}));
    EXPECT_EQ(moved(CaretMove::WordLeft, true), (Selection{ByteOffset(14), ByteOffset(10)}));
    EXPECT_EQ(moved(CaretMove::WordRight, true), (Selection{ByteOffset(14), ByteOffset(14)}));
}

TEST_F(RowMoves, OffsetsAtAPixelColumn)
{
    EXPECT_EQ(layout.xInRow(layout.span(layout.rowOf(ByteOffset(7))), ByteOffset(7)), Subpixels(2));
    EXPECT_EQ(layout.offsetAt(DisplayRow{LineNumber{0}, 1}, Subpixels(0)), ByteOffset(5));
    EXPECT_EQ(layout.offsetAt(DisplayRow{LineNumber{0}, 1}, Subpixels(2)), ByteOffset(7));
    EXPECT_EQ(layout.offsetAt(DisplayRow{LineNumber{0}, 1}, Subpixels(99)),
              ByteOffset(9)); // a wrapped row's last byte
    EXPECT_EQ(layout.offsetAt(DisplayRow{LineNumber{1}, 0}, Subpixels(99)), ByteOffset(17));
    EXPECT_EQ(layout.rowOf(ByteOffset(5)),
              (DisplayRow{LineNumber{0}, 1})); // a wrap point starts the next row
}

// The view follows the caret by as little as shows it, and keeps its place when an edit
// before it moves the text.
TEST(LayoutView, FollowsTheCaret)
{
    std::string text;
    for (int line = 0; line < 100; ++line)
        text += "line " + std::to_string(line) + "\r\n";
    Document document;
    document.assign(text);
    Layout layout(document, evenMetrics(0));
    const std::size_t shown = 4;

    layout.followCaret(document.lineStart(LineNumber{2}), shown);
    EXPECT_EQ(layout.firstShownRow(), (DisplayRow{LineNumber{0}, 0}));
    layout.followCaret(document.lineStart(LineNumber{50}), shown);
    EXPECT_EQ(layout.firstShownRow(), (DisplayRow{LineNumber{47}, 0}));
    layout.followCaret(document.lineStart(LineNumber{48}), shown);
    EXPECT_EQ(layout.firstShownRow(), (DisplayRow{LineNumber{47}, 0}));
    layout.followCaret(document.lineStart(LineNumber{10}), shown);
    EXPECT_EQ(layout.firstShownRow(), (DisplayRow{LineNumber{10}, 0}));
    layout.followCaret(document.length(), shown);
    EXPECT_EQ(layout.firstShownRow(), (DisplayRow{LineNumber{97}, 0}));
    EXPECT_EQ(layout.shownRows(shown).size(), 4u);

    document.insert(ByteOffset(0), "new\r\n");
    EXPECT_EQ(layout.firstShownRow(), (DisplayRow{LineNumber{98}, 0}));
    layout.scrollRows(-3);
    EXPECT_EQ(layout.firstShownRow(), (DisplayRow{LineNumber{95}, 0}));
    document.erase(ByteOffset(0), document.lineStart(LineNumber{96}) + 2);
    EXPECT_EQ(layout.firstShownRow(), (DisplayRow{LineNumber{0}, 0}));
}

} // namespace
