// What the edit area draws of the selection: behind every character it covers, on each row of
// a wrapped line, and only while the edit area has the focus.
#include "MemoFixture.h"
#include "PositionPrinters.h"

#include <QApplication>
#include <QImage>

#include <string>
#include <vector>

namespace {

class MemoPaint : public MemoTest {
protected:
    // The share of a character's box drawn in the selection's colour.
    double highlighted(const QImage& image, std::size_t offset) const
    {
        const QRect box = edit().characterRect(skrivia::edit::ByteOffset(offset));
        EXPECT_FALSE(box.isNull()) << "offset " << offset << " is not shown";
        const QRgb highlight = edit().palette().color(QPalette::Highlight).rgb();
        int inColour = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x)
                inColour += image.pixel(x, y) == highlight ? 1 : 0;
        }
        return double(inColour) / double(box.width() * box.height());
    }
    void focus()
    {
        host.activateWindow();
        edit().setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &edit(); }));
    }
};

TEST_F(MemoPaint, ASelectionIsDrawnBehindEveryCharacterOfEveryRowItCovers)
{
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "word" + std::to_string(i) + " ";
    memo.setText(words + "\r\nnext line");
    skrivia::edit::Layout& rows = edit().rows();
    const skrivia::edit::RowSpan second = rows.span({skrivia::edit::LineNumber{0}, 1});
    const skrivia::edit::RowSpan third = rows.span({skrivia::edit::LineNumber{0}, 2});
    ASSERT_GT(third.start, second.start) << "the fixture must wrap onto three rows";
    focus();
    const std::size_t from = 2;
    const std::size_t to = third.start.index() + 3;
    memo.setSelStart(qint64(from));
    memo.setSelLength(qint64(to - from));

    const QImage image = edit().grab().toImage();
    // The last characters of the wrapped rows lie inside the selection, its start and end as
    // well; the characters on either side of it lie outside.
    for (const std::size_t inside :
         {from, second.start.index() - 1, second.start.index(), second.end.index() - 1, to - 1}) {
        SCOPED_TRACE(inside);
        EXPECT_GT(highlighted(image, inside), 0.3);
    }
    for (const std::size_t outside : {from - 1, to}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(highlighted(image, outside), 0.0);
    }

    // Without the focus the selection is hidden.
    edit().clearFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !edit().hasFocus(); }));
    const QImage unfocused = edit().grab().toImage();
    EXPECT_EQ(highlighted(unfocused, second.start.index() - 1), 0.0);
}

// The dark pixels in a byte's box: what of it is drawn there.
QImage boxOf(const QImage& image, const QRect& box)
{
    return image.copy(box);
}

int inkIn(const QImage& image, QColor base)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixelColor(x, y) != base ? 1 : 0;
    }
    return ink;
}

// Every byte is drawn where it is laid out, and visibly: the soft hyphen and the bytes that no
// font draws (the control bytes, DEL, the code page's unassigned ones) each leave ink in their
// own box, the control marks differ from one another, and the letter after each is drawn in its
// own box too.
TEST_F(MemoPaint, EveryByteIsDrawnVisiblyWhereItIsLaidOut)
{
    const std::string special = std::string("\0\x01\x1B\r\n\x7F\x81\x8D\x8F\x90\x9D\xAD", 12);
    std::string text;
    for (const char byte : special) {
        text += byte;
        text += 'W';
    }
    edit().editor().setText(text); // as a load holds them: lone CR and LF are bytes like any
    edit().showStart();
    const QImage image = edit().grab().toImage();
    const QColor base = edit().palette().color(QPalette::Base);
    std::vector<QImage> marks;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        SCOPED_TRACE(i);
        const QRect byteBox = edit().characterRect(skrivia::edit::ByteOffset(i));
        const QRect letterBox = edit().characterRect(skrivia::edit::ByteOffset(i + 1));
        ASSERT_FALSE(byteBox.isNull());
        EXPECT_GT(inkIn(boxOf(image, byteBox), base), 0) << "the byte is not drawn";
        EXPECT_GT(inkIn(boxOf(image, letterBox.adjusted(1, 0, 0, 0)), base), 4) << "the W after it is not where it is laid out";
        if (i < 10)
            marks.push_back(boxOf(image, byteBox));
    }
    for (std::size_t a = 0; a < marks.size(); ++a) {
        for (std::size_t b = a + 1; b < marks.size(); ++b)
            EXPECT_NE(marks[a], marks[b]) << "marks " << a << " and " << b << " look the same";
    }
}

} // namespace
