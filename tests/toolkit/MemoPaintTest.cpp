// What the edit area draws of the selection: behind every character it covers, on each row of
// a wrapped line, and only while the edit area has the focus.
#include "MemoFixture.h"

#include <QApplication>
#include <QImage>

#include <string>

namespace {

class MemoPaint : public MemoTest {
protected:
    // The share of a character's box drawn in the selection's colour.
    double highlighted(const QImage& image, std::size_t offset) const
    {
        const QRect box = edit().characterRect(offset);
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
    const skrivia::edit::RowSpan second = rows.span({0, 1});
    const skrivia::edit::RowSpan third = rows.span({0, 2});
    ASSERT_GT(third.start, second.start) << "the fixture must wrap onto three rows";
    focus();
    const std::size_t from = 2;
    const std::size_t to = third.start + 3;
    memo.setSelStart(qint64(from));
    memo.setSelLength(qint64(to - from));

    const QImage image = edit().grab().toImage();
    // The last characters of the wrapped rows lie inside the selection, its start and end as
    // well; the characters on either side of it lie outside.
    for (const std::size_t inside : {from, second.start - 1, second.start, second.end - 1, to - 1}) {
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
    EXPECT_EQ(highlighted(unfocused, second.start - 1), 0.0);
}

} // namespace
