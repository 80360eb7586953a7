// The edit area's byte interface over the system's edit control: whole-text and selection
// replacement with the document's CR LF breaks, offsets in bytes, a NUL and the code page's
// undefined bytes held as they are, and loads and saves byte for byte, a failed one changing
// nothing.
#include "AppForms.h"
#include "EditWindowText.h"
#include "text/Error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

class MemoBytes : public ::testing::Test {
protected:
    AppForms forms;
    TMemo& memo = *Form1->Memo1;

    std::string text() const { return memo.Text().str(); }
    std::pair<std::int64_t, std::int64_t> selection() const { return {memo.SelStart(), memo.SelLength()}; }
    void undo() const { ::SendMessageW(forms.edit(), EM_UNDO, 0, 0); }
};

TEST_F(MemoBytes, ReplacingTheTextHoldsCrLfBreaksPutsTheCaretAtTheStartAndIsOneUndo)
{
    memo.setText("f\u00F6rst");
    memo.setText("a\nb\rc\r\n");
    EXPECT_EQ(text(), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(selection(), std::make_pair(std::int64_t(0), std::int64_t(0)));
    EXPECT_EQ(memo.byteLength(), 9);

    // The same text again changes nothing, not even the caret.
    memo.setSelStart(4);
    memo.setText("a\r\nb\r\nc\r\n");
    EXPECT_EQ(memo.SelStart(), 4);

    undo();
    EXPECT_EQ(text(), "f\u00F6rst");
}

// What was typed just before stays when the replacement is undone.
TEST_F(MemoBytes, UndoTakesBackExactlyTheReplacementAfterTyping)
{
    const auto type = [this](std::wstring_view keys) {
        for (const wchar_t key : keys)
            ::SendMessageW(forms.edit(), WM_CHAR, key, 1);
    };
    type(L"abc\b");
    memo.setText("<html>");
    undo();
    EXPECT_EQ(text(), "ab");
    memo.setSelStart(2); // the undone text comes back selected
    type(L"x");
    memo.setSelText("<script>");
    undo();
    EXPECT_EQ(text(), "abx");
}

TEST_F(MemoBytes, OffsetsAreBytesAndNeverFallInsideALineBreak)
{
    memo.setText("a\r\nbc");
    const struct {
        std::int64_t start, length;
        std::int64_t seenStart, seenLength;
    } cases[] = {
        {0, 1, 0, 1},
        {2, 0, 1, 0},   // between CR and LF: the CR
        {0, 2, 0, 1},   // a selection's end there too
        {0, 3, 0, 3},   // the whole line break
        {3, 9, 3, 2},   // beyond the end: the end
        {-4, 0, 0, 0},
        {99, 0, 5, 0},
    };
    for (const auto& c : cases) {
        memo.setSelStart(c.start);
        memo.setSelLength(c.length);
        EXPECT_EQ(selection(), std::make_pair(c.seenStart, c.seenLength)) << c.start << "+" << c.length;
    }
}

// A long line wraps into rows: every offset in it, row starts and the offsets before them
// included, is kept as it is; only the one inside the line break is moved to its CR.
TEST_F(MemoBytes, OffsetsInAWrappedLineAreKeptAsTheyAre)
{
    std::string line;
    for (int word = 0; word < 60; ++word)
        line += word % 7 == 0 ? "ord " : "o";
    line += std::string(200, 'x');
    memo.setText(line + "\r\nslut");
    ASSERT_GT(::SendMessageW(forms.edit(), EM_GETLINECOUNT, 0, 0), 3) << "the line must wrap";
    for (std::int64_t offset = 0; offset <= memo.byteLength(); ++offset) {
        memo.setSelStart(offset);
        const std::int64_t expected = offset == std::int64_t(line.size()) + 1 ? offset - 1 : offset;
        ASSERT_EQ(memo.SelStart(), expected) << offset;
    }
}

TEST_F(MemoBytes, ReplacingTheSelectionLeavesTheCaretAfterTheNewBytes)
{
    memo.setText("<p>ord</p>");
    memo.setSelStart(3);
    memo.setSelLength(3);
    memo.setSelText("ett\ntv\xE5");
    EXPECT_EQ(text(), "<p>ett\r\ntv\xE5</p>");
    EXPECT_EQ(selection(), std::make_pair(std::int64_t(11), std::int64_t(0)));
}

TEST_F(MemoBytes, ASelectionReplacedBeyondTheCapacityIsRefusedWhole)
{
    memo.setText("12345678");
    memo.setCapacity(10);
    memo.setSelStart(2);
    memo.setSelLength(2);
    memo.setSelText("abcd"); // exactly to the capacity
    EXPECT_EQ(text(), "12abcd5678");
    EXPECT_THROW(memo.setSelText("x"), skrivia::text::Error);
    EXPECT_EQ(text(), "12abcd5678") << "nothing put in part";
}

TEST_F(MemoBytes, ANulAndTheUndefinedBytesAreHeldAsThey)
{
    const std::string bytes = "a\0b\x81\x8D\x8F\x90\x9D\xFF"s;
    memo.setText(bytes);
    EXPECT_EQ(text(), bytes);
    // The control shows the NUL by its mark.
    EXPECT_EQ(windowText(forms.edit())[1], skrivia::win32::nulMark);
}

struct LoadCase {
    const char* name;
    std::string file;
    std::string held;
};

class MemoLoad : public MemoBytes, public ::testing::WithParamInterface<LoadCase> {
protected:
    ScratchFolder folder;
};

// What a load holds is what a save writes: only the line breaks are changed, once.
TEST_P(MemoLoad, HoldsTheFileWithCrLfBreaksAndSavesItBackByteForByte)
{
    memo.LoadFromFile(folder.write("in.txt", GetParam().file));
    EXPECT_EQ(text(), GetParam().held);
    memo.SaveToFile(folder.path() / "out.txt");
    EXPECT_EQ(folder.read("out.txt"), GetParam().held);
}

std::string everyByteButTheBreaks()
{
    std::string bytes;
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            bytes += char(b);
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, MemoLoad,
    ::testing::Values(LoadCase{"empty", "", ""}, LoadCase{"crlf", "a\r\nb\r\n", "a\r\nb\r\n"},
                      LoadCase{"lf_only", "a\nb\n", "a\r\nb\r\n"}, LoadCase{"cr_cr", "a\r\rb", "a\r\n\r\nb"},
                      LoadCase{"no_last_break", "a\r\nb", "a\r\nb"},
                      LoadCase{"byte_order_mark", "\xEF\xBB\xBF<p>", "\xEF\xBB\xBF<p>"},
                      LoadCase{"nul_in_the_middle", "f\u00F6re\0efter\n"s, "f\u00F6re\0efter\r\n"s},
                      LoadCase{"every_byte", everyByteButTheBreaks(), everyByteButTheBreaks()}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(MemoBytes, AFailedLoadRaisesItsMessageAndLeavesTheText)
{
    ScratchFolder folder;
    memo.setText("kvar");
    const auto missing = folder.path() / "saknas.txt";
    try {
        memo.LoadFromFile(missing);
        ADD_FAILURE() << "a missing file loaded";
    } catch (const skrivia::text::Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot open file ", 0), 0u) << e.what();
    }
    EXPECT_EQ(text(), "kvar");

    memo.setCapacity(4);
    try {
        memo.LoadFromFile(folder.write("stor.txt", "fem b"));
        ADD_FAILURE() << "a text beyond the capacity loaded";
    } catch (const skrivia::text::Error& e) {
        EXPECT_STREQ(e.what(), "Text exceeds memo capacity");
    }
    EXPECT_EQ(text(), "kvar");
}

} // namespace
