// What the user types or pastes into the edit area: it holds only what the code page can hold,
// as an 8-bit edit control does, so what is shown is what a save writes.
#include "FileBytes.h"
#include "MemoFixture.h"
#include "PositionPrinters.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTemporaryDir>

#include <string>

namespace {

using namespace std::string_literals;

TEST_F(MemoTest, TypedCharactersOutsideTheCodePageBecomeQuestionMarksAtOnce)
{
    const struct {
        const char16_t* typed; // one key press per entry
        QString shown;
        std::string text;
    } cases[] = {
        {u"\u4E2D", QStringLiteral("a?b"), "a?b"},
        {u"\U0001F600", QStringLiteral("a?b"), "a?b"},     // one character in two UTF-16 units
        {u"\u4E2D\u6587", QStringLiteral("a??b"), "a??b"}, // an input method's word in one press
        {u"\u00E5", QStringLiteral("a\u00E5b"),
         "a\xE5"
         "b"},
        {u"\u20AC", QStringLiteral("a\u20ACb"),
         "a\x80"
         "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        memo.setText("ab");
        memo.setSelStart(1);
        typeCharacter(QString::fromUtf16(c.typed));
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(memo.Text(), c.text);
        EXPECT_EQ(memo.SelStart(), qint64(c.text.size()) - 1);
    }
}

TEST_F(MemoTest, TypedCodePageLettersAreKept)
{
    QTest::keyClicks(&edit(), QStringLiteral("s"));
    typeCharacter(QStringLiteral("\u00E5"), Qt::Key_Aring);
    QTest::keyClicks(&edit(), QStringLiteral(" d"));
    typeCharacter(QStringLiteral("\u00C4"), Qt::Key_Adiaeresis);
    QTest::keyClicks(&edit(), QStringLiteral("r"));
    EXPECT_EQ(memo.Text(), "s\xE5 d\xC4r"s);
}

TEST_F(MemoTest, InputMethodTextOutsideTheCodePageBecomesQuestionMarks)
{
    memo.setText("ab");
    memo.setSelStart(1);
    QInputMethodEvent event;
    event.setCommitString(QString::fromUtf16(u"\u4E2D\U0001F600\u00E9"));
    QApplication::sendEvent(&edit(), &event);
    EXPECT_EQ(shown(), QString::fromUtf16(u"a??\u00E9b"));
    EXPECT_EQ(memo.Text(), "a??\xE9"
                           "b"s);
}

TEST_F(MemoTest, PastedTextIsHeldAsTheCodePageHoldsIt)
{
    const struct {
        const char16_t* pasted;
        QString shown;
        std::string text;
    } cases[] = {
        {u"\u4E2D\u6587\U0001F600x", QStringLiteral("[???x]"), "[???x]"},
        {u"r\u00E4v\u20AC", QString::fromUtf16(u"[r\u00E4v\u20AC]"), "[r\xE4v\x80]"},
        {u"x\r\ny", QStringLiteral("[x\ny]"), "[x\r\ny]"},
        {u"x\ny\rz", QStringLiteral("[x\ny\nz]"), "[x\r\ny\r\nz]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        memo.setText("[]");
        memo.setSelStart(1);
        QApplication::clipboard()->setText(QString::fromUtf16(c.pasted));
        press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(memo.Text(), c.text);
        EXPECT_EQ(memo.SelStart(), qint64(c.text.size()) - 1);
    }
}

TEST_F(MemoTest, PastedOverASelectionReplacesIt)
{
    memo.setText("one\r\ntwo");
    memo.setSelStart(2);
    memo.setSelLength(4);
    QApplication::clipboard()->setText(QString::fromUtf16(u"\u4E2D"));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown(), QStringLiteral("on?wo"));
    EXPECT_EQ(memo.Text(), "on?wo");
    EXPECT_EQ(memo.SelStart(), 3);
}

TEST_F(MemoTest, EnterAndShiftEnterBothGiveCrLf)
{
    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
        SCOPED_TRACE(int(modifiers));
        memo.setText("ab");
        memo.setSelStart(1);
        press(Qt::Key_Return, modifiers);
        press(Qt::Key_Enter, modifiers | Qt::KeypadModifier);
        EXPECT_EQ(memo.Text(), "a\r\n\r\nb");
        EXPECT_EQ(memo.SelStart(), 5);
        EXPECT_EQ(shown(), QStringLiteral("a\n\nb"));
    }
}

TEST_F(MemoTest, UndoKeyBringsBackTheTextBeforeSetText)
{
    memo.setText("first\r\nsecond");
    memo.setText("");
    ASSERT_EQ(memo.Text(), "");

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo.Text(), "first\r\nsecond");
}

TEST_F(MemoTest, UndoKeyBringsBackTheTextBeforeALoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("loaded.txt"));
    writeBytes(path, "from\nthe file");
    memo.setText("typed\r\nbefore");
    press(Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&edit(), QStringLiteral("!"));

    memo.LoadFromFile(nativePath(path));
    ASSERT_EQ(memo.Text(), "from\r\nthe file");

    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo.Text(), "typed\r\nbefore!");
}

// Every byte value leaves by the clipboard as its character and comes back as the same byte;
// a line break leaves as the desktop's "\n" and comes back as CR LF.
TEST_F(MemoTest, EveryByteSurvivesACopyAndAPaste)
{
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            bytes.push_back(char(b));
    }
    bytes += "\r\nslut";
    memo.setText(bytes);
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().size(), qsizetype(bytes.size()) - 1);
    memo.setText("");
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo.Text(), bytes);
}

// The mark that shows a NUL is only drawn: pasted, it is a character like any other outside
// the code page. A NUL character itself is the NUL byte.
TEST_F(MemoTest, ThePastedNulMarkIsAQuestionMarkAndANulIsANul)
{
    memo.setText("");
    QApplication::clipboard()->setText(QString::fromUtf16(u"a\u2400b") + QChar(0) + QStringLiteral("c"));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo.Text(), std::string("a?b\0c", 5));
}

// What an input method composes is shown at the caret but is no part of the text until it is
// committed, and then only through the code page.
TEST_F(MemoTest, InputMethodCompositionEntersTheTextOnlyWhenCommitted)
{
    memo.setText("ab");
    memo.setSelStart(1);
    QInputMethodEvent composing(QStringLiteral("e\u0301"), {});
    QApplication::sendEvent(&edit(), &composing);
    EXPECT_EQ(memo.Text(), "ab");
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("\u00E9"));
    QApplication::sendEvent(&edit(), &committed);
    EXPECT_EQ(memo.Text(), "a\xE9"
                           "b");
    EXPECT_EQ(memo.SelStart(), 2);
}

} // namespace
