// Every way into the edit area reports a refused change in the error box and leaves the text as
// it was: nothing it raises reaches Qt's event loop, which would end the program and take the
// unsaved text with i
#include "AddressSpaceLimit.h"
#include "ErrorBoxAnswer.h"
#include "FileBytes.h"
#include "MemoFixture.h"

#include "text/AvailableMemory.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

class MemoGuardedEntry : public MemoTest {
protected:
    void SetUp() override
    {
        memo.setCapacity(3);
        memo.setText("abc");
        memo.setSelStart(1);
        QApplication::clipboard()->setText(QStringLiteral("x"));
    }

    // The text of the error box that the action shows, answered with OK; empty when none came.
    QString errorShownBy(const std::function<void()>& action)
    {
        const auto shown = answerNextErrorBox(3000);
        action();
        return *shown;
    }

    void chooseFromMenu(const QString& english)
    {
        const auto menu = edit().createContextMenu();
        for (QAction* action : menu->actions()) {
            if (action->text().section(QLatin1Char('\t'), 0, 0) == english)
                return action->trigger();
        }
        ADD_FAILURE() << "no " << english.toStdString() << " in the menu";
    }
};

TEST_F(MemoGuardedEntry, EachWayInShowsTheErrorAndKeepsTheText)
{
    const struct {
        const char* name;
        std::function<void()> act;
    } ways[] = {
        {"a typed key", [this] { press(Qt::Key_X); }},
        {"Enter", [this] { press(Qt::Key_Return); }},
        {"Ctrl+V", [this] { press(Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [this] { press(Qt::Key_Insert, Qt::ShiftModifier); }},
        {"an input method's commit",
         [this] {
             QInputMethodEvent event;
             event.setCommitString(QStringLiteral("x"));
             QApplication::sendEvent(&edit(), &event);
         }},
        {"a drop",
         [this] {
             QMimeData dropped;
             dropped.setText(QStringLiteral("x"));
             QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton,
                                   Qt::NoModifier);
             QApplication::sendEvent(&edit(), &enter);
             QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton,
                             Qt::NoModifier);
             QApplication::sendEvent(&edit(), &drop);
         }},
        {"the right-click menu's Paste", [this] { chooseFromMenu(QStringLiteral("&Paste")); }},
        {"a screen reader's insertText",
         [this] {
             QAccessible::queryAccessibleInterface(&edit())->editableTextInterface()->insertText(
                 1, QStringLiteral("x"));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        SetUp();
        const std::size_t steps = edit().editor().history().stepCount();
        EXPECT_EQ(errorShownBy([&] { way.act(); }), QStringLiteral("Text exceeds memo capacity."));
        EXPECT_EQ(memo.Text(), "abc");
        EXPECT_EQ(edit().editor().history().stepCount(), steps)
            << "a refused change leaves no step";
        edit().editor().check();
    }
}

// A machine with this much memory available: 64 MB for the rest of the program, and 8 MB
// beyond that.
class MemoOnASmallMachine : public MemoTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("proc"));
        writeBytes(dir.filePath(QStringLiteral("proc/meminfo")), "MemAvailable:   73728 kB\n");
        root = std::make_unique<skrivia::text::MemoryRoot>(nativePath(dir.path()));
    }

    QTemporaryDir dir;
    std::unique_ptr<skrivia::text::MemoryRoot> root;
};

TEST_F(MemoOnASmallMachine, APasteTheMemoryCannotTakeIsRefusedBeforeItIsConverted)
{
    memo.setText("kept");
    memo.setSelStart(2);
    const struct {
        const char* name;
        qsizetype characters;
        bool fits;
    } cases[] = {
        // Refused first: an answer that waits in vain would take the next case's box.
        {"four megabytes would take more than the machine has", qsizetype(4) << 20, false},
        {"a megabyte fits", qsizetype(1) << 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::clipboard()->setText(QString(c.characters, u'p'));
        // An answer that waits in vain ends before the next box is due.
        const auto shown = answerNextErrorBox(c.fits ? 200 : 3000);
        press(Qt::Key_V, Qt::ControlModifier);
        QTest::qWait(c.fits ? 250 : 20);
        if (c.fits) {
            EXPECT_TRUE(shown->isEmpty());
            EXPECT_EQ(memo.byteLength(), qint64(4 + c.characters));
            press(Qt::Key_Z, Qt::ControlModifier);
        } else {
            EXPECT_EQ(*shown, QStringLiteral("Text exceeds memo capacity."));
        }
        EXPECT_EQ(memo.Text(), "kept");
    }
}

// Ctrl+C and Ctrl+X weigh what the clipboard takes (the text in Qt's two bytes a character, and
// the UTF-8 Qt makes of it for a program that asks) before a byte of it is made.
TEST_F(MemoOnASmallMachine, ACopyTheMemoryCannotTakeIsRefusedAndTheClipboardKept)
{
    const struct {
        const char* name;
        std::size_t bytes;
        bool fits;
    } cases[] = {
        {"four megabytes would take twelve", std::size_t(4) << 20, false},
        {"a megabyte and a half takes four and a half", std::size_t(3) << 19, true},
    };
    for (const auto& c : cases) {
        for (const Qt::Key key : {Qt::Key_C, Qt::Key_X}) {
            SCOPED_TRACE(std::string(c.name) + (key == Qt::Key_C ? ", Ctrl+C" : ", Ctrl+X"));
            const std::string text(c.bytes, 'c');
            memo.setText(text);
            memo.setSelStart(0);
            memo.setSelLength(std::int64_t(c.bytes));
            QApplication::clipboard()->setText(QStringLiteral("kept"));
            const auto shown = answerNextErrorBox(c.fits ? 200 : 3000); // as above
            press(key, Qt::ControlModifier);
            QTest::qWait(c.fits ? 250 : 20);
            if (c.fits) {
                EXPECT_TRUE(shown->isEmpty());
                EXPECT_EQ(QApplication::clipboard()->text().size(), qsizetype(c.bytes));
                EXPECT_EQ(memo.byteLength(), key == Qt::Key_C ? qint64(c.bytes) : 0);
            } else {
                EXPECT_EQ(*shown, QStringLiteral("Text exceeds memo capacity."));
                EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
                EXPECT_TRUE(memo.Text() == text);
            }
        }
    }
}

class PaintCount : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

// What the view needs most memory for without an edit: the rows of a line from its start to
// the view's top, laid out anew after the rows were dropped (a new font or width). Here that is
// about four million rows of one long line in a narrow edit area (some 30 MB of row starts),
// with a megabyte left to lay them out in.
class MemoViewWithoutMemory : public MemoTest {
protected:
    void SetUp() override
    {
        if (!AddressSpaceLimit::available())
            GTEST_SKIP() << "no address-space limit under this build";
        AddressSpaceLimit::mapLargeAllocationsApart();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        edit().setGeometry(0, 0, 60, 200);
        std::string line;
        line.reserve(std::size_t(16) << 20);
        while (line.size() < (std::size_t(16) << 20))
            line += "ord ";
        memo.setText(line);
        memo.setSelStart(qint64(line.size()));
        memo.setSelLength(0);
        edit().showCaret();
        dropRows();
    }

    // The rows are laid out again when next needed, from the line's start.
    void dropRows() { edit().rows().setMetrics(edit().rows().metrics()); }

    // What the system asks of the widget, with a megabyte to spare: nothing may reach Qt's
    // loop, and no error box comes up for what the user did not ask.
    void askWithoutMemory(const std::function<void()>& ask)
    {
        const auto shown = answerNextErrorBox(500);
        {
            const AddressSpaceLimit limit(std::size_t(1) << 20);
            ASSERT_TRUE(limit.inForce());
            ask();
        }
        QTest::qWait(600);
        EXPECT_TRUE(shown->isEmpty()) << shown->toStdString();
    }
};

TEST_F(MemoViewWithoutMemory, APaintThatFailsIsDroppedAndDoneAgainLater)
{
    edit().clearFocus(); // no blinking caret to paint it again meanwhile
    const auto shown = answerNextErrorBox(500);
    {
        const AddressSpaceLimit limit(std::size_t(1) << 20);
        ASSERT_TRUE(limit.inForce());
        edit().repaint();
    }
    edit().rows().check();
    EXPECT_EQ(memo.SelStart(), memo.byteLength()) << "the caret stays";
    // With memory back, the frame that was dropped is painted a moment later, unasked.
    PaintCount paints;
    edit().installEventFilter(&paints);
    QTest::qWait(600);
    edit().removeEventFilter(&paints);
    EXPECT_GE(paints.count, 1);
    EXPECT_TRUE(shown->isEmpty()) << shown->toStdString();
}

TEST_F(MemoViewWithoutMemory, AResizeThatFailsIsTakenAgainAtTheNextPaint)
{
    edit().resize(40, 200);
    dropRows();
    askWithoutMemory([this] { edit().resize(60, 200); });
    edit().rows().check();
    const auto wrap = edit().rows().metrics().wrapWidth;
    EXPECT_EQ(wrap, skrivia::edit::subpixelsIn(edit().textArea().width() - 2 * skrivia::edit::textMarginPixels))
        << "the paint after it took the new width";
}

TEST_F(MemoViewWithoutMemory, AnInputMethodsQueryThatFailsAnswersNothing)
{
    QInputMethodQueryEvent query(Qt::ImCursorRectangle);
    askWithoutMemory([&] { QApplication::sendEvent(&edit(), &query); });
    EXPECT_FALSE(query.value(Qt::ImCursorRectangle).isValid());
    EXPECT_EQ(memo.SelStart(), memo.byteLength());
    QInputMethodQueryEvent again(Qt::ImCursorRectangle);
    QApplication::sendEvent(&edit(), &again);
    EXPECT_TRUE(again.value(Qt::ImCursorRectangle).toRect().isValid()) << "with memory, it answers";
}

// A screen reader's questions come from Qt's bridge, outside any event of ours: one that would
// lay out the long line's rows anew answers nothing, and answers again once there is memory.
TEST_F(MemoViewWithoutMemory, AScreenReadersQuestionThatFailsAnswersNothing)
{
    QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(&edit())->textInterface();
    ASSERT_NE(reader, nullptr);
    const int last = reader->characterCount() - 1;
    QString row = u"not asked"_qs;
    int start = 0;
    int end = 0;
    askWithoutMemory([&] { row = reader->textAtOffset(last, QAccessible::LineBoundary, &start, &end); });
    EXPECT_TRUE(row.isEmpty());
    EXPECT_EQ(start, -1);
    EXPECT_EQ(memo.SelStart(), memo.byteLength());
    row = reader->textAtOffset(last, QAccessible::LineBoundary, &start, &end);
    EXPECT_FALSE(row.isEmpty()) << "with memory, it answers";
    EXPECT_EQ(end, last + 1);
}

} // namespace
