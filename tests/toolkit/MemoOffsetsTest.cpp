// The edit area's byte interface: text, selection and caret in byte offsets in which CR and LF
// count one each, while the widget holds a line break as one character.
#include "MemoFixture.h"
#include "PositionPrinters.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>

#include <string>

namespace {

// a CR LF b CR LF CR LF c d: the CRs at 1, 4 and 6, b at 3, c at 8, the end at 10.
const std::string lines = "a\r\nb\r\n\r\ncd";

// A lone CR and a lone LF each become CR LF, and a CR LF pair stays one break: "a\r\r\nb" holds
// two breaks, and "\n\r" is two breaks rather than one reversed pair. byteLength counts the held
// bytes, CR LF as two.
TEST_F(MemoTest, TextHoldsEveryLineBreakAsCrLf)
{
    const struct {
        std::string given;
        std::string held;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"a\r\nb", "a\r\nb"},
        {"a\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\r\r\nb", "a\r\n\r\nb"},
        {"\n\r", "\r\n\r\n"},
        {"a\r\n", "a\r\n"},
        {"\r\n\r\n", "\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        memo.setText(c.given);
        EXPECT_EQ(memo.Text(), c.held);
        EXPECT_EQ(memo.byteLength(), qint64(c.held.size()));
    }
}

// An offset inside a CR LF pair, that is on its LF at 2, 5 or 7, is taken back to the pair's CR.
// Offsets below 0 go to 0, and those past the end go to 10.
TEST_F(MemoTest, SelStartIsTakenAsTheNearestCharacterStart)
{
    const struct {
        qint64 given;
        qint64 taken;
    } cases[] = {
        {-5, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 3},   {4, 4},   {5, 4},
        {6, 6},  {7, 6}, {8, 8}, {9, 9}, {10, 10}, {11, 10}, {1000, 10},
    };
    memo.setText(lines);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // Each case starts from a two-byte selection, so the SelLength check shows that
        // setSelStart collapses it.
        memo.setSelStart(3);
        memo.setSelLength(2);
        memo.setSelStart(c.given);
        EXPECT_EQ(memo.SelStart(), c.taken);
        EXPECT_EQ(memo.SelLength(), 0);
    }
}

// Inserting at the caret shows where the widget's caret really is, not only what SelStart says.
TEST_F(MemoTest, InsertionLandsAtTheOffsetGiven)
{
    // Offsets 2, 5 and 7 are left out because they fall inside a CR LF. "|" is one byte, so the
    // caret ends at offset + 1.
    for (const qint64 offset : {0, 1, 3, 4, 6, 8, 9, 10}) {
        SCOPED_TRACE(offset);
        memo.setText(lines);
        memo.setSelStart(offset);
        memo.setSelText("|");
        // Built by concatenation: GCC 12 at -O3 warns falsely on std::string::insert here.
        const auto at = std::size_t(offset);
        EXPECT_EQ(memo.Text(), lines.substr(0, at) + "|" + lines.substr(at));
        EXPECT_EQ(memo.SelStart(), offset + 1);
    }
}

// The end, start + count, falls back to a character start. For example, 0+2 ends on the LF at 2,
// giving length 1; 3+4 ends at 7, giving length 3; 3+100 stops at the end, 10, giving length 7. In
// {2,2}, start 2 is first taken as 1, and the count runs from there to 3.
TEST_F(MemoTest, SelLengthSelectsWholeCharactersFromTheStart)
{
    const struct {
        qint64 start;
        qint64 count;
        qint64 selStart;
        qint64 selLength;
    } cases[] = {
        {0, 0, 0, 0}, {0, 1, 0, 1}, {0, 2, 0, 1},   {0, 3, 0, 3},   {1, 1, 1, 0},   {1, 2, 1, 2},
        {3, 4, 3, 3}, {3, 5, 3, 5}, {3, 100, 3, 7}, {0, 10, 0, 10}, {10, 5, 10, 0}, {2, 2, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "+" << c.count);
        memo.setText(lines);
        memo.setSelStart(c.start);
        memo.setSelLength(c.count);
        EXPECT_EQ(memo.SelStart(), c.selStart);
        EXPECT_EQ(memo.SelLength(), c.selLength);

        // Deleting the selection and erasing the same bytes from the string checks that the widget
        // selects exactly those bytes.
        memo.setSelText("");
        std::string expected = lines;
        expected.erase(std::size_t(c.selStart), std::size_t(c.selLength));
        EXPECT_EQ(memo.Text(), expected);
    }
}

TEST_F(MemoTest, SelLengthKeepsTheStartOfTheSelection)
{
    memo.setText(lines);
    memo.setSelStart(3);
    memo.setSelLength(5);
    memo.setSelLength(1);
    EXPECT_EQ(memo.SelStart(), 3);
    EXPECT_EQ(memo.SelLength(), 1);

    // A selection made backwards with the keyboard starts at its lower end.
    memo.setSelStart(8);
    press(Qt::Key_Left, Qt::ShiftModifier);
    press(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(memo.SelStart(), 4);
    memo.setSelLength(4);
    EXPECT_EQ(memo.SelStart(), 4);
    EXPECT_EQ(memo.SelLength(), 4);
}

// The caret lands at start + inserted bytes once breaks are made CR LF. For example, "q\nr"
// becomes four bytes, so the caret is at 4. With {1,5,"-"}, bytes 1 to 5 go and the caret is at 2.
TEST_F(MemoTest, SetSelTextPutsTheCaretAfterTheNewBytes)
{
    const struct {
        qint64 start;
        qint64 count;
        std::string inserted;
        std::string text;
        qint64 caret;
    } cases[] = {
        {3, 0, "x\r\ny", "a\r\nx\r\nyb\r\n\r\ncd", 7},
        {1, 2, "", "ab\r\n\r\ncd", 1},
        {1, 5, "-", "a-\r\ncd", 2},
        {0, 0, "q\nr", "q\r\nra\r\nb\r\n\r\ncd", 4},
        {10, 0, "\r\n", "a\r\nb\r\n\r\ncd\r\n", 12},
        {0, 10, "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inserted);
        memo.setText(lines);
        memo.setSelStart(c.start);
        memo.setSelLength(c.count);
        memo.setSelText(c.inserted);
        EXPECT_EQ(memo.Text(), c.text);
        EXPECT_EQ(memo.SelStart(), c.caret);
        EXPECT_EQ(memo.SelLength(), 0);
    }
}

// Setting the same text again must keep the selection and add no undo step.
TEST_F(MemoTest, SetTextOfTheSameTextChangesNothing)
{
    memo.setText(lines);
    memo.setSelStart(3);
    memo.setSelLength(5);
    const std::size_t undoSteps = edit().editor().history().stepCount();

    memo.setText(lines);

    EXPECT_EQ(memo.SelStart(), 3);
    EXPECT_EQ(memo.SelLength(), 5);
    EXPECT_EQ(edit().editor().history().stepCount(), undoSteps);
}

// processEvents lets pending scrolling happen before each check, so the view is really scrolled
// before the new text is set.
TEST_F(MemoTest, SetTextPutsCaretAndViewAtTheStart)
{
    memo.setText(manyLines(300));
    memo.setSelStart(memo.byteLength() - 5);
    memo.setSelLength(3);
    QApplication::processEvents();
    ASSERT_FALSE(atTheTop()) << "the fixture must have scrolled";

    memo.setText(manyLines(301));
    QApplication::processEvents();

    EXPECT_EQ(memo.SelStart(), 0);
    EXPECT_EQ(memo.SelLength(), 0);
    EXPECT_TRUE(atTheTop());
    EXPECT_EQ(edit().offsetAt(edit().textArea().topLeft()), skrivia::edit::ByteOffset(0));
}

// The selection runs to 2 bytes before the end, and its far end must be shown, so the view leaves
// the top even when the start is 0. The last pass starts from a view already scrolled down.
TEST_F(MemoTest, SelLengthScrollsTheCaretIntoView)
{
    memo.setText(manyLines(300));
    QApplication::processEvents();
    for (const std::int64_t start : {std::int64_t(0), memo.byteLength() / 2, std::int64_t(0)}) {
        SCOPED_TRACE(start);
        memo.setSelStart(start);
        memo.setSelLength(memo.byteLength() - start - 2);
        QApplication::processEvents();
        EXPECT_EQ(memo.SelStart(), start);
        EXPECT_TRUE(caretShown());
        EXPECT_FALSE(atTheTop());
    }
}

// The keyboard starts in another active window, with a line edit in the form's client area holding
// the focus. SetFocus must bring the host window forward as well as focus the edit area.
TEST_F(MemoTest, SetFocusGivesTheEditAreaTheKeyboard)
{
    QLineEdit other(form.platform().clientArea());
    other.move(0, 210);
    other.show();
    QWidget otherWindow;
    otherWindow.show();
    otherWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otherWindow));
    other.setFocus();

    memo.SetFocus();

    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &host; }));
    EXPECT_EQ(QApplication::focusWidget(), &edit());
    // With no widget given, the keys go where the application's focus is, so the text shows which
    // widget has the keyboard.
    QTest::keyClicks(nullptr, QStringLiteral("k"));
    EXPECT_EQ(memo.Text(), "k");
    EXPECT_TRUE(other.text().isEmpty());
}

} // namespace
