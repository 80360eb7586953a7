// The mouse in the edit area: a click places the caret on the character under it, a drag or a
// Shift+click selects, a double-click takes a word, the wheel scrolls the view.
#include "MemoFixture.h"
#include "PositionPrinters.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <string>

using skrivia::edit::LineNumber;

namespace {

class MemoMouse : public MemoTest {
protected:
    // The middle of the character at a byte offset, where a user would point at it.
    QPoint at(std::size_t offset)
    {
        const QRect character = edit().characterRect(skrivia::edit::ByteOffset(offset));
        EXPECT_FALSE(character.isNull()) << "offset " << offset << " is not shown";
        return QPoint(character.left() + 1, character.center().y());
    }
    void click(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(&edit(), Qt::LeftButton, modifiers, point);
    }
};

TEST_F(MemoMouse, AClickPutsTheCaretBeforeTheCharacterUnderIt)
{
    // The second line wraps, so that a click on a later row of a line is tried too.
    memo.setText("first line\r\nwraps " + std::string(80, 'w') + " tail\r\nlast");
    const std::size_t tail = memo.Text().str().find("tail");
    ASSERT_GT(edit().rows().rowOf(skrivia::edit::ByteOffset(tail)).indexInLine, 0u)
        << "the fixture must wrap";
    for (const std::size_t offset :
         {std::size_t(0), std::size_t(3), std::size_t(12), tail, memo.Text().size() - 1}) {
        SCOPED_TRACE(offset);
        click(at(offset));
        EXPECT_EQ(memo.SelStart(), qint64(offset));
        EXPECT_EQ(memo.SelLength(), 0);
    }
    // Beyond the end of a line: the line's end, never inside its CR LF.
    click(QPoint(edit().textArea().right() - 2, at(0).y()));
    EXPECT_EQ(memo.SelStart(), 10);
}

TEST_F(MemoMouse, ADragOrAShiftClickSelectsFromWhereItBegan)
{
    memo.setText("alpha beta gamma\r\ndelta");
    QTest::mousePress(&edit(), Qt::LeftButton, Qt::NoModifier, at(6));
    QTest::mouseMove(&edit(), at(12));
    QTest::mouseMove(&edit(), at(20));
    QTest::mouseRelease(&edit(), Qt::LeftButton, Qt::NoModifier, at(20));
    EXPECT_EQ(memo.SelStart(), 6);
    EXPECT_EQ(memo.SelLength(), 14);

    click(at(2));
    click(at(9), Qt::ShiftModifier);
    EXPECT_EQ(memo.SelStart(), 2);
    EXPECT_EQ(memo.SelLength(), 7);
}

TEST_F(MemoMouse, ADoubleClickSelectsTheWordUnderIt)
{
    memo.setText("<p>Hej v\xE4rlden</p>");
    const struct {
        std::size_t clicked;
        qint64 start;
        qint64 length;
    } cases[] = {
        {10, 7, 7}, // "världen", its ä a letter of the word
        {4, 3, 3},  // "Hej"
        {1, 1, 1},  // "p"
        {0, 0, 1},  // the punctuation "<"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked);
        QTest::mouseDClick(&edit(), Qt::LeftButton, Qt::NoModifier, at(c.clicked));
        EXPECT_EQ(memo.SelStart(), c.start);
        EXPECT_EQ(memo.SelLength(), c.length);
    }
}

// A drag that goes on from a double-click takes whole words, either way from the first one.
TEST_F(MemoMouse, ADoubleClickAndDragExtendsByWords)
{
    memo.setText("alpha beta gamma delta");
    const auto send = [&](QEvent::Type type, QPoint point, Qt::MouseButtons held) {
        QMouseEvent event(type, point, edit().mapToGlobal(point), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(&edit(), &event);
    };
    const struct {
        const char* name;
        std::size_t to;
        qint64 start;
        qint64 length;
    } cases[] = {
        {"forward into a later word", 19, 6, 16}, // "beta gamma delta"
        {"back into an earlier word", 2, 0, 10},  // "alpha beta"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint beta = at(7);
        send(QEvent::MouseButtonPress, beta, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, beta, Qt::NoButton);
        send(QEvent::MouseButtonDblClick, beta, Qt::LeftButton);
        send(QEvent::MouseMove, at(c.to), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at(c.to), Qt::NoButton);
        EXPECT_EQ(memo.SelStart(), c.start);
        EXPECT_EQ(memo.SelLength(), c.length);
    }
}

TEST_F(MemoMouse, TheWheelScrollsTheViewAndNotTheCaret)
{
    memo.setText(manyLines(100));
    ASSERT_TRUE(atTheTop());
    const QPoint inside = edit().textArea().center();
    QWheelEvent down(inside, edit().mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&edit(), &down);
    EXPECT_EQ(edit().rows().firstShownRow().line, LineNumber{3});
    EXPECT_EQ(memo.SelStart(), 0);
    QWheelEvent up(inside, edit().mapToGlobal(inside), QPoint(), QPoint(0, 240), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&edit(), &up);
    EXPECT_TRUE(atTheTop());
}

// The wheel stops where the last row reaches the bottom: the text never scrolls out of sight.
TEST_F(MemoMouse, TheWheelStopsAtTheEndOfTheText)
{
    memo.setText(manyLines(100));
    const QPoint inside = edit().textArea().center();
    const auto notchesDown = [&](int notches) {
        QWheelEvent down(inside, edit().mapToGlobal(inside), QPoint(), QPoint(0, -120 * notches),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&edit(), &down);
    };
    notchesDown(40);
    const QRect last = edit().characterRect(memo.Text().end());
    ASSERT_FALSE(last.isNull()) << "the last row scrolled out of sight";
    EXPECT_LE(last.bottom(), edit().textArea().bottom());
    const auto first = edit().rows().firstShownRow();
    EXPECT_GT(first.line, LineNumber{0});
    notchesDown(1);
    EXPECT_EQ(edit().rows().firstShownRow(), first);
}

// The few pixels above the first shown row belong to it: a click there neither goes to the row
// above nor scrolls.
TEST_F(MemoMouse, AClickJustAboveTheFirstRowIsOnIt)
{
    memo.setText(manyLines(100));
    edit().rows().setFirstShownRow(skrivia::edit::DisplayRow{LineNumber{5}, 0});
    click(QPoint(edit().textArea().left() + 10, edit().textArea().top() + 1));
    EXPECT_EQ(edit().rows().firstShownRow().line, LineNumber{5});
    EXPECT_EQ(
        edit().editor().document().lineOf(skrivia::edit::ByteOffset(std::size_t(memo.SelStart()))),
        LineNumber{5});
}

TEST_F(MemoMouse, ADragPastTheBottomScrollsAndSelectsOn)
{
    memo.setText(manyLines(100));
    const QPoint start = at(0);
    const QPoint below(start.x(), edit().height() + 20);
    QTest::mousePress(&edit(), Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(&edit(), below);
    QTest::qWait(400); // the drag keeps scrolling while the pointer stays below
    QTest::mouseRelease(&edit(), Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_FALSE(atTheTop());
    EXPECT_EQ(memo.SelStart(), 0);
    // The selection reaches below the rows that were shown when the drag began.
    EXPECT_GT(memo.SelLength(), qint64(edit().shownRowCount()) * 8);
}

TEST_F(MemoMouse, AMiddleClickPastesWhatWasLastSelected)
{
    if (!QApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "this platform has no selection clipboard";
    memo.setText("copy me, then here");
    QTest::mouseDClick(&edit(), Qt::LeftButton, Qt::NoModifier, at(0));
    QTest::mouseClick(&edit(), Qt::MiddleButton, Qt::NoModifier, at(14));
    EXPECT_EQ(memo.Text(), "copy me, then copyhere");
}

} // namespace
