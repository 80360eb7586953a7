// The edit area as a screen reader reads and edits it: characters as the screen shows them,
// each CR LF one "\n", against the document's byte offsets.
#include "MemoFixture.h"
#include "PositionPrinters.h"

#include <QAccessible>
#include <QApplication>

#include <string>

namespace {

using namespace std::string_literals;

// a CR LF b CR LF CR LF c d: the characters a \n b \n \n c d at 0 to 6; the bytes a at 0,
// the CRs at 1, 4 and 6, b at 3, c at 8, d at 9.
const std::string lines = "a\r\nb\r\n\r\ncd";

class MemoAccessibleTest : public MemoTest {
protected:
    MemoAccessibleTest() : iface(QAccessible::queryAccessibleInterface(&edit())) {}

    void SetUp() override
    {
        ASSERT_NE(iface, nullptr);
        ASSERT_NE(iface->textInterface(), nullptr);
        ASSERT_NE(iface->editableTextInterface(), nullptr);
    }

    QAccessibleTextInterface& text() const { return *iface->textInterface(); }
    QAccessibleEditableTextInterface& editable() const { return *iface->editableTextInterface(); }
    std::string bytes() const { return memo.Text().str(); }
    std::size_t caret() const { return edit().editor().selection().caret.index(); }

    QAccessibleInterface* iface;
};

TEST_F(MemoAccessibleTest, TheEditAreaIsAnEditableMultiLineTextNamedText)
{
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Text"));
    const QAccessible::State state = iface->state();
    EXPECT_TRUE(state.multiLine);
    EXPECT_TRUE(state.editable);
    EXPECT_TRUE(state.focusable);

    host.activateWindow();
    edit().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &edit(); }));
    EXPECT_TRUE(iface->state().focused);
}

TEST_F(MemoAccessibleTest, TextHasOneCharacterPerByteButOneLineBreakPerCrLf)
{
    const struct {
        std::string bytes;
        QString text;
    } cases[] = {
        {"", u""_qs},
        {"abc", u"abc"_qs},
        {"a\r\nb", u"a\nb"_qs},
        {"\r\n\r\n", u"\n\n"_qs},
        {"r\xE4ksm\xF6rg\xE5s", u"r\u00E4ksm\u00F6rg\u00E5s"_qs},
        {"x\0y"s, u"x\u2400y"_qs}, // a control byte as the mark the screen shows for it
        {"\x80 \x96", u"\u20AC \u2013"_qs},
        {"a\nb\rc", u"a\u240Ab\u240Dc"_qs}, // a lone LF or CR is a byte like any other
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        edit().editor().setText(c.bytes);
        ASSERT_EQ(text().characterCount(), c.text.size());
        EXPECT_EQ(text().text(0, text().characterCount()), c.text);
        EXPECT_EQ(text().text(0, -1), c.text);
        if (c.text.size() >= 2) {
            EXPECT_EQ(text().text(1, int(c.text.size())), c.text.mid(1));
        }
    }
}

TEST_F(MemoAccessibleTest, CharacterOffsetsMapToBytesBothWays)
{
    const struct {
        int character;
        std::size_t byte;
    } cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 6}, {5, 8}, {6, 9}, {7, 10}};
    memo.setText(lines);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        text().setCursorPosition(c.character);
        EXPECT_EQ(caret(), c.byte);
        edit().editor().select(skrivia::edit::ByteOffset(c.byte),
                               skrivia::edit::ByteOffset(c.byte));
        EXPECT_EQ(text().cursorPosition(), c.character);
    }
    // Beyond the text is its end; between a CR and its LF is the break.
    text().setCursorPosition(100);
    EXPECT_EQ(caret(), lines.size());
    edit().editor().select(skrivia::edit::ByteOffset(5), skrivia::edit::ByteOffset(5));
    EXPECT_EQ(text().cursorPosition(), 3);
}

TEST_F(MemoAccessibleTest, SelectionIsSetAndReadInCharacters)
{
    memo.setText(lines);
    EXPECT_EQ(text().selectionCount(), 0);

    text().setSelection(0, 5, 2); // from c back to b
    EXPECT_EQ(
        edit().editor().selection(),
        (skrivia::edit::Selection{skrivia::edit::ByteOffset(8), skrivia::edit::ByteOffset(3)}));
    EXPECT_EQ(edit().editor().selectedBytes(), "b\r\n\r\n");
    ASSERT_EQ(text().selectionCount(), 1);
    int start = -1;
    int end = -1;
    text().selection(0, &start, &end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 5);
    EXPECT_EQ(text().cursorPosition(), 2);

    text().removeSelection(0);
    EXPECT_EQ(text().selectionCount(), 0);
    EXPECT_EQ(caret(), 3u);

    text().addSelection(1, 4);
    EXPECT_EQ(edit().editor().selectedBytes(), "\r\nb\r\n");
}

TEST_F(MemoAccessibleTest, PiecesOfTextFollowCharactersWordsAndLines)
{
    memo.setText("ett tv\xE5\r\n\r\nsista");
    // The characters: e t t _ t v å \n \n s i s t a, at 0 to 13.
    const struct {
        QAccessible::TextBoundaryType boundary;
        int offset;
        QString at, before, after;
        int atStart, atEnd;
    } cases[] = {
        {QAccessible::CharBoundary, 6, u"\u00E5"_qs, u"v"_qs, u"\n"_qs, 6, 7},
        {QAccessible::CharBoundary, 0, u"e"_qs, u""_qs, u"t"_qs, 0, 1},
        {QAccessible::CharBoundary, 14, u""_qs, u"a"_qs, u""_qs, 14, 14},
        {QAccessible::WordBoundary, 1, u"ett "_qs, u""_qs, u"tv\u00E5"_qs, 0, 4},
        {QAccessible::WordBoundary, 3, u"ett "_qs, u""_qs, u"tv\u00E5"_qs, 0, 4},
        {QAccessible::WordBoundary, 10, u"sista"_qs, u"\n"_qs, u""_qs, 9, 14},
        {QAccessible::LineBoundary, 2, u"ett tv\u00E5\n"_qs, u""_qs, u"\n"_qs, 0, 8},
        {QAccessible::LineBoundary, 7, u"ett tv\u00E5\n"_qs, u""_qs, u"\n"_qs, 0, 8},
        {QAccessible::LineBoundary, 8, u"\n"_qs, u"ett tv\u00E5\n"_qs, u"sista"_qs, 8, 9},
        {QAccessible::LineBoundary, 12, u"sista"_qs, u"\n"_qs, u""_qs, 9, 14},
        {QAccessible::ParagraphBoundary, 4, u"ett tv\u00E5\n"_qs, u""_qs, u"\n"_qs, 0, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.boundary) + " at " + std::to_string(c.offset));
        int start = -1;
        int end = -1;
        EXPECT_EQ(text().textAtOffset(c.offset, c.boundary, &start, &end), c.at);
        EXPECT_EQ(start, c.atStart);
        EXPECT_EQ(end, c.atEnd);
        EXPECT_EQ(text().textBeforeOffset(c.offset, c.boundary, &start, &end), c.before);
        EXPECT_EQ(text().textAfterOffset(c.offset, c.boundary, &start, &end), c.after);
    }
}

TEST_F(MemoAccessibleTest, AWrappedLineIsReadRowByRow)
{
    memo.setText(std::string(200, 'x') + " " + std::string(200, 'y'));
    const auto rowStarts = edit().rows().rowStartsOfLine(skrivia::edit::LineNumber{0});
    ASSERT_GT(rowStarts.size(), 2u);
    int start = -1;
    int end = -1;
    const QString first = text().textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, int(rowStarts[1].index()));
    EXPECT_EQ(first, text().text(0, end));
    text().textAfterOffset(0, QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(start, int(rowStarts[1].index()));
    EXPECT_EQ(end, int(rowStarts[2].index()));

    // The last character of a wrapped row is as wide as the others, on its own row.
    const int last = int(rowStarts[1].index()) - 1;
    const QRect lastRect = text().characterRect(last);
    const QRect beforeLast = text().characterRect(last - 1);
    EXPECT_EQ(lastRect.top(), beforeLast.top());
    EXPECT_EQ(lastRect.width(), beforeLast.width());
}

TEST_F(MemoAccessibleTest, CharacterRectsAreWhereTheCharactersAreDrawn)
{
    memo.setText("first\r\nsecond line\r\nthird");
    const int s = 6; // the characters of "second" at 6 to 11, its bytes at 7 to 12
    const QRect top = text().characterRect(0);
    const QRect drawnS = edit().characterRect(skrivia::edit::ByteOffset(7));
    const QRect rectS = text().characterRect(s);
    const QRect rectE = text().characterRect(s + 1);
    ASSERT_FALSE(rectS.isNull());
    EXPECT_EQ(rectS, QRect(edit().mapToGlobal(drawnS.topLeft()), drawnS.size()));
    EXPECT_GT(rectS.top(), top.top());
    EXPECT_EQ(rectE.top(), rectS.top());
    EXPECT_GT(rectE.left(), rectS.left());
    EXPECT_EQ(text().offsetAtPoint(rectS.center()), s);
    EXPECT_EQ(text().offsetAtPoint(rectE.center()), s + 1);
    EXPECT_EQ(text().offsetAtPoint(edit().mapToGlobal(QPoint(-5, -5))), -1);
}

// A tool that asks for the extents of a whole long line asks where each character is: those
// outside the shown rows answer at once, with no row laid out to find them, and those shown
// still answer where they are drawn.
TEST_F(MemoAccessibleTest, ACharacterOutsideTheShownRowsAnswersWithoutLayingOutRows)
{
    std::string line;
    while (line.size() < 2'000'000)
        line += "ord och mer ";
    memo.setText(line);
    QCoreApplication::processEvents();
    const std::size_t laidOut = edit().rows().rowsLaidOut();
    const int count = text().characterCount();
    for (int i = count - 1000; i < count; ++i)
        ASSERT_TRUE(text().characterRect(i).isNull()) << i;
    EXPECT_TRUE(text().characterRect(count / 2).isNull());
    EXPECT_EQ(edit().rows().rowsLaidOut(), laidOut);
    EXPECT_FALSE(text().characterRect(0).isNull());

    press(Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(text().characterRect(count - 1).isNull());
    EXPECT_TRUE(text().characterRect(0).isNull());
}

TEST_F(MemoAccessibleTest, EditsChangeTheBytesAndAreUndoable)
{
    memo.setText(lines);
    editable().insertText(3, u"\u00E9\n"_qs); // before the break after b
    EXPECT_EQ(bytes(), "a\r\nb\xE9\r\n\r\n\r\ncd");
    EXPECT_EQ(text().cursorPosition(), 5);

    editable().deleteText(0, 2); // a and its break
    EXPECT_EQ(bytes(), "b\xE9\r\n\r\n\r\ncd");

    editable().replaceText(5, 7, u"CD"_qs);
    EXPECT_EQ(bytes(), "b\xE9\r\n\r\n\r\nCD");

    edit().run({skrivia::edit::EditCommand::Undo});
    EXPECT_EQ(bytes(), "b\xE9\r\n\r\n\r\ncd");
    edit().run({skrivia::edit::EditCommand::Undo});
    EXPECT_EQ(bytes(), "a\r\nb\xE9\r\n\r\n\r\ncd");
    edit().run({skrivia::edit::EditCommand::Undo});
    EXPECT_EQ(bytes(), lines);
}

} // namespace

namespace {

// A line of a hundred thousand letters is one word to Ctrl+Right, but a screen reader asking
// for the word at a character gets a piece of it around that character, not the whole line.
TEST_F(MemoAccessibleTest, AWordLongerThanAnyoneSpeaksComesInPieces)
{
    memo.setText(std::string(100'000, 'a') + " b");
    int start = -1;
    int end = -1;
    const QString word = text().textAtOffset(50'000, QAccessible::WordBoundary, &start, &end);
    EXPECT_LE(start, 50'000);
    EXPECT_GT(end, 50'000);
    EXPECT_LE(end - start, 2 * 4096);
    EXPECT_EQ(word, QString(end - start, u'a'));

    // Short words keep their whole extent.
    EXPECT_EQ(text().textAtOffset(100'001, QAccessible::WordBoundary, &start, &end), u"b"_qs);
    EXPECT_EQ(start, 100'001);
}

} // namespace

namespace {

// A NUL is read as the mark drawn for it, and the text goes on after it.
TEST_F(MemoAccessibleTest, EveryByteIsReadAsTheMarkDrawnForIt)
{
    memo.setText("a"s + '\0' + "b\r\nc\td\x01");
    EXPECT_EQ(text().characterCount(), 8);
    EXPECT_EQ(text().text(0, -1), u"a\u2400b\nc\td\u2401"_qs);
}

} // namespace
