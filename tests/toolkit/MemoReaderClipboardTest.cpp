// A screen reader's cut, copy and paste through Qt's accessibility bridge, which runs each as
// calls on the edit area's accessible text within one call of its own: every byte cut or
// copied is on the clipboard exactly, however long the range, and a paste puts back the bytes.
#include "MemoFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>

#include <string>

namespace {

using namespace std::string_literals;

class MemoReaderClipboardTest : public MemoTest {
protected:
    MemoReaderClipboardTest() : iface(QAccessible::queryAccessibleInterface(&edit())) {}

    void SetUp() override
    {
        ASSERT_NE(iface, nullptr);
        QApplication::clipboard()->setText(u"before"_qs);
        QCoreApplication::processEvents();
    }

    // What the bridge does for a reader's CutText, CopyText and PasteText, each in one turn of
    // the event loop.
    void readerCuts(int start, int end)
    {
        const QString given = iface->textInterface()->text(start, end);
        iface->editableTextInterface()->deleteText(start, end);
        QApplication::clipboard()->setText(given);
        QCoreApplication::processEvents();
    }
    void readerCopies(int start, int end)
    {
        const QString given = iface->textInterface()->text(start, end);
        QApplication::clipboard()->setText(given);
        QCoreApplication::processEvents();
    }
    void readerPastes(int at)
    {
        iface->editableTextInterface()->insertText(at, QApplication::clipboard()->text());
        QCoreApplication::processEvents();
    }

    std::string bytes() const { return memo.Text().str(); }
    static QString clipboard() { return QApplication::clipboard()->text(); }

    QAccessibleInterface* iface;
};

// Control bytes are read as their marks, which the code page cannot hold: what goes on the
// clipboard is the bytes' own characters, and a paste brings back the bytes.
TEST_F(MemoReaderClipboardTest, ACutAndPasteBringBackEveryByte)
{
    const std::string text = "a\x01\x02\x1b\x7f\r\nb\0c\x81"s;
    edit().editor().setText(text);
    readerCuts(0, iface->textInterface()->characterCount());
    EXPECT_EQ(bytes(), "");
    EXPECT_EQ(clipboard(), u"a\u0001\u0002\u001b\u007f\nb\u0000c\u0081"_qs);

    readerPastes(0);
    EXPECT_EQ(bytes(), text);
    readerPastes(0);
    EXPECT_EQ(bytes(), text + text);
}

// A range longer than one answer carries: all of it goes to the clipboard, not the first
// million characters.
TEST_F(MemoReaderClipboardTest, ALongCutPutsEverythingItRemovesOnTheClipboard)
{
    const std::string text(3'000'000, 'x');
    edit().editor().setText(text);
    readerCuts(0, 2'000'000);
    EXPECT_EQ(bytes().size(), 1'000'000u);
    EXPECT_EQ(clipboard().size(), 2'000'000);

    readerPastes(1'000'000);
    EXPECT_TRUE(bytes() == text);
}

TEST_F(MemoReaderClipboardTest, ACopyPutsTheRangeExactlyAndLeavesTheText)
{
    const std::string text = "<p>\x01\r\n\x7f</p>"s;
    edit().editor().setText(text);
    readerCopies(3, 7);
    EXPECT_EQ(clipboard(), u"\u0001\n\u007f<"_qs);
    EXPECT_EQ(bytes(), text);
}

// A reader that reads and then, in calls of its own, deletes or copies elsewhere is no cut and
// no copy of ours: the clipboard keeps what was put there.
TEST_F(MemoReaderClipboardTest, ReadingInOneTurnAndChangingTheClipboardInAnotherIsLeftAlone)
{
    edit().editor().setText("a\x01" "b");
    const QString read = iface->textInterface()->text(0, 3);
    QCoreApplication::processEvents();
    iface->editableTextInterface()->deleteText(0, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(clipboard(), u"before"_qs);

    QApplication::clipboard()->setText(read);
    QCoreApplication::processEvents();
    EXPECT_EQ(clipboard(), read);
}

} // namespace
