// The keys of a text box in the edit area: moves by character, word, row, line end and
// document, with Shift to select; the word deletes; the second set of clipboard keys; undo
// and redo.
#include "MemoFixture.h"
#include "PositionPrinters.h"

#include <QApplication>
#include <QClipboard>

#include <string>

namespace {

// One key press in a case's list, with no modifier unless one is given.
struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

TEST_F(MemoTest, KeysMoveAndSelectAsInATextBox)
{
    // Byte offsets: "ett" 0 to 2, "tv\xE5" 4 to 6, "tre" 8 to 10, CR LF at 11 and 12, "fyra"
    // starts at 13, "fem" ends at 20, the second CR LF is at 21 and 22, "sex" is 23 to 25, and the
    // length is 26.
    const std::string text = "ett tv\xE5 tre\r\nfyra fem\r\nsex";
    // Each case puts the caret at caret, presses its keys and expects SelStart and SelLength;
    // SelStart is the lower end even when Shift extends backwards, so Ctrl+Shift+Left from 7 gives
    // start 4 and length 3.
    const struct {
        const char* name;
        qint64 caret;
        std::vector<Press> keys;
        qint64 start;
        qint64 length;
    } cases[] = {
        {"right over a line break is one step", 11, {{Qt::Key_Right}}, 13, 0},
        {"left over a line break is one step", 13, {{Qt::Key_Left}}, 11, 0},
        {"word right", 0, {{Qt::Key_Right, Qt::ControlModifier}}, 4, 0},
        {"word left over å", 11, {{Qt::Key_Left, Qt::ControlModifier}, {Qt::Key_Left, Qt::ControlModifier}}, 4, 0},
        {"home and end", 15, {{Qt::Key_End}}, 21, 0},
        {"home", 15, {{Qt::Key_Home}}, 13, 0},
        {"down keeps the column", 1, {{Qt::Key_Down}}, 14, 0},
        {"up from the last line", 25, {{Qt::Key_Up}}, 15, 0},
        {"document end and start", 5, {{Qt::Key_End, Qt::ControlModifier}}, 26, 0},
        {"document start", 20, {{Qt::Key_Home, Qt::ControlModifier}}, 0, 0},
        {"shift extends", 4, {{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}}, 4, 2},
        {"shift extends backwards", 7, {{Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier}}, 4, 3},
        {"shift+end", 2, {{Qt::Key_End, Qt::ShiftModifier}}, 2, 9},
        {"ctrl+a", 5, {{Qt::Key_A, Qt::ControlModifier}}, 0, 26},
    };
    // Text and caret are set again for each case, so no case depends on where the one before it
    // left the caret.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memo.setText(text);
        memo.setSelStart(c.caret);
        // Down from 1 lands on 14 and Up from 25 lands on 15, because both keep the column within
        // the line; Ctrl+Left twice from 11 stops at 8 and then at 4, so \xE5 counts as a letter
        // of "tv\xE5".
        for (const Press& p : c.keys)
            press(p.key, p.modifiers);
        EXPECT_EQ(memo.SelStart(), c.start);
        EXPECT_EQ(memo.SelLength(), c.length);
    }
}

// On "ett tv\xE5 tre" (length 11): Ctrl+Backspace at 7 removes "tv\xE5" (4 to 6), and Ctrl+Delete
// at 4 removes "tv\xE5 ".
TEST_F(MemoTest, KeysEditAsInATextBox)
{
    const std::string text = "ett tv\xE5 tre";
    const struct {
        const char* name;
        qint64 caret;
        std::vector<Press> keys;
        std::string after;
    } cases[] = {
        {"ctrl+backspace deletes the word before", 7, {{Qt::Key_Backspace, Qt::ControlModifier}}, "ett  tre"},
        {"ctrl+delete deletes the word after", 4, {{Qt::Key_Delete, Qt::ControlModifier}}, "ett tre"},
        {"backspace and delete a character", 4, {{Qt::Key_Backspace}, {Qt::Key_Delete}}, "ettv\xE5 tre"},
        {"tab inserts nothing", 3, {{Qt::Key_Tab}}, text},
        {"shift+delete without a selection deletes backward", 4, {{Qt::Key_Delete, Qt::ShiftModifier}}, "etttv\xE5 tre"},
        {"alt+letter types nothing", 3, {{Qt::Key_A, Qt::AltModifier}, {Qt::Key_F, Qt::AltModifier | Qt::ShiftModifier}}, text},
        {"shift+delete cuts, shift+insert pastes",
         0,
         {{Qt::Key_End, Qt::ShiftModifier}, {Qt::Key_Delete, Qt::ShiftModifier}, {Qt::Key_Insert, Qt::ShiftModifier}, {Qt::Key_Insert, Qt::ShiftModifier}},
         text + text},
        {"ctrl+insert copies", 0, {{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Insert, Qt::ControlModifier}, {Qt::Key_End}, {Qt::Key_V, Qt::ControlModifier}}, text + "e"},
        {"ctrl+z undoes, ctrl+y redoes", 0, {{Qt::Key_Delete}, {Qt::Key_Delete}, {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Y, Qt::ControlModifier}}, "t tv\xE5 tre"},
        {"ctrl+enter and ctrl+m break the line", 3, {{Qt::Key_Return, Qt::ControlModifier}, {Qt::Key_M, Qt::ControlModifier}}, "ett\r\n\r\n tv\xE5 tre"},
        {"alt+backspace undoes", 0, {{Qt::Key_Delete}, {Qt::Key_Delete}, {Qt::Key_Backspace, Qt::AltModifier}}, text},
        {"alt+backspace undoes, alt+shift+backspace redoes",
         0,
         {{Qt::Key_Delete}, {Qt::Key_Delete}, {Qt::Key_Backspace, Qt::AltModifier}, {Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier}},
         "t tv\xE5 tre"},
    };
    // Only the text is checked here, not where the caret ends up.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memo.setText(text);
        memo.setSelStart(c.caret);
        for (const Press& p : c.keys)
            press(p.key, p.modifiers);
        // The Alt+Backspace case gets the whole text back from one undo, so the two Deletes count
        // as a single undo step.
        EXPECT_EQ(memo.Text(), c.after);
    }
}

} // namespace

namespace {

// A row that wraps inside a long word: End, Shift+End and a click past the row's end go after
// its last letter, and the caret there is drawn at the row's end, not at the next row's start.
TEST_F(MemoTest, EndOnARowThatWrapsInsideAWordGoesAfterItsLastLetter)
{
    // 150 letters with no space, so the first row has to break inside the word.
    std::string word;
    for (int i = 0; i < 15; ++i)
        word += "abcdefghij";
    memo.setText(word);
    const skrivia::edit::RowSpan first = edit().rows().span({skrivia::edit::LineNumber{0}, 0});
    ASSERT_LT(first.end.index(), word.size()) << "the fixture must wrap";
    // The top of the first row, measured at byte 0.
    const int firstTop = edit().characterRect(skrivia::edit::ByteOffset()).top();

    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_End);
    EXPECT_EQ(memo.SelStart(), qint64(first.end.index()));
    // The caret's offset is the same as the second row's start, yet it has to be drawn on the
    // first row.
    EXPECT_EQ(edit().caretRect().top(), firstTop) << "the caret is drawn on the next row";
    EXPECT_GE(edit().caretRect().left(), edit().characterRect(first.end - 1).right());
    // Home goes to 0, which shows that the caret belonged to the first row and not to the second.
    press(Qt::Key_Home);
    EXPECT_EQ(memo.SelStart(), 0) << "Home from there leaves the row";

    // The caret is at 0 after Home, so the selection's length is the row's end offset.
    press(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(memo.SelLength(), qint64(first.end.index()))
        << "Shift+End leaves the row's last letter out";

    press(Qt::Key_End);
    typeCharacter(QStringLiteral("X"), Qt::Key_X);
    EXPECT_EQ(memo.Text()[first.end], 'X');
    // The word repeats every ten letters, so byte n holds 'a' + n % 10; a row ending at 37 would
    // have 'g' before the X.
    EXPECT_EQ(memo.Text()[first.end - 1], 'a' + (first.end.index() - 1) % 10);

    // A click past the first row's end.
    press(Qt::Key_Z, Qt::ControlModifier);
    // The undo removes the X first; the click then lands near the right edge at the height of the
    // first row.
    QTest::mouseClick(&edit(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(edit().textArea().right() - 1,
                             edit().characterRect(skrivia::edit::ByteOffset()).center().y()));
    EXPECT_EQ(memo.SelStart(), qint64(first.end.index()));
    EXPECT_EQ(edit().caretRect().top(), firstTop);
}

} // namespace
