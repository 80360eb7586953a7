// The system's edit control as the edit area holds the document's bytes: every byte survives,
// typing and pasting go through the code page, and a whole new text is one undoable step.
#include "EditControl.h"
#include "EditControlText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using skrivia::win32::EditControl;

class EditControlTest : public ::testing::Test {
protected:
    EditControlTest()
        : window(::CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                   nullptr, ::GetModuleHandleW(nullptr), nullptr)),
          edit(window, 101)
    {
        ::MoveWindow(edit.handle(), 0, 0, 380, 260, FALSE);
    }
    ~EditControlTest() override { ::DestroyWindow(window); }

    void type(wchar_t unit) { ::SendMessageW(edit.handle(), WM_CHAR, unit, 1); }

    // What the control holds and shows, unit by unit: "?" must be there already, not only in
    // the bytes read from it.
    std::wstring shown() const
    {
        std::wstring units(std::size_t(::GetWindowTextLengthW(edit.handle())) + 1, L'\0');
        units.resize(std::size_t(::GetWindowTextW(edit.handle(), units.data(), int(units.size()))));
        return units;
    }

    void putOnClipboard(const std::wstring& text)
    {
        ASSERT_TRUE(::OpenClipboard(window));
        ::EmptyClipboard();
        const HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        auto* units = static_cast<wchar_t*>(::GlobalLock(data));
        std::copy(text.c_str(), text.c_str() + text.size() + 1, units);
        ::GlobalUnlock(data);
        ::SetClipboardData(CF_UNICODETEXT, data);
        ::CloseClipboard();
    }

    HWND window;
    EditControl edit;
};

// Every byte value but the lone CR and LF, which a load never leaves, and CR LF itself.
std::string everyByte()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            bytes += static_cast<char>(b);
    }
    return bytes + "\r\nend";
}

TEST_F(EditControlTest, EveryByteSurvivesAndANulShowsAsItsMark)
{
    const std::string bytes = everyByte();
    edit.setText(bytes);
    EXPECT_EQ(edit.text(), bytes);
    wchar_t first[2] = {};
    ::GetWindowTextW(edit.handle(), first, 2);
    EXPECT_EQ(first[0], skrivia::win32::nulMark);
    EXPECT_EQ(edit.selection(), std::make_pair(std::size_t(0), std::size_t(0)));
}

TEST_F(EditControlTest, TypedCharactersGoThroughTheCodePage)
{
    const struct {
        const wchar_t* units;
        std::string bytes;
    } cases[] = {
        {L"a", "a"},
        {L"\u00E5", "\xE5"},
        {L"\u20AC", "\x80"},
        {L"\u4E2D", "?"},
        {L"\u2400", "?"},              // the NUL mark typed is not a NUL
        {L"\U0001F600", "?"},          // two units, one character
        {L"\t", ""},                   // Tab inserts nothing
        {L"\u0081", "\x81"},           // a byte the code page leaves undefined
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << c.bytes);
        edit.setText("");
        for (const wchar_t* unit = c.units; *unit; ++unit)
            type(*unit);
        EXPECT_EQ(edit.text(), c.bytes);
        EXPECT_EQ(shown(), skrivia::win32::controlTextFromBytes(c.bytes));
    }
}

TEST_F(EditControlTest, APasteGoesThroughTheCodePageWithCrLfBreaks)
{
    edit.setText("[]");
    edit.select(1, 1);
    putOnClipboard(L"a\nb\u4E2D\U0001F600c\r\rd\r\n\u00E4\u2400");
    ::SendMessageW(edit.handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(edit.text(), "[a\r\nb??c\r\n\r\nd\r\n\xE4?]");
    EXPECT_EQ(shown(), L"[a\r\nb??c\r\n\r\nd\r\n\u00E4?]");
    EXPECT_EQ(edit.selection().first, edit.text().size() - 1);
    ASSERT_TRUE(::SendMessageW(edit.handle(), EM_UNDO, 0, 0));
    EXPECT_EQ(edit.text(), "[]");
}

TEST_F(EditControlTest, AWholeNewTextIsOneUndoableStep)
{
    edit.setText("gammal\r\ntext");
    edit.setText("ny");
    EXPECT_EQ(edit.text(), "ny");
    ASSERT_TRUE(::SendMessageW(edit.handle(), EM_CANUNDO, 0, 0));
    ::SendMessageW(edit.handle(), EM_UNDO, 0, 0);
    EXPECT_EQ(edit.text(), "gammal\r\ntext");
}

TEST_F(EditControlTest, SelectionsAndReplacementsAreInBytes)
{
    edit.setText("ab\r\ncd");
    edit.select(1, 5);
    EXPECT_EQ(edit.selection(), std::make_pair(std::size_t(1), std::size_t(5)));
    edit.replaceSelection(std::string("x\0y", 3));
    EXPECT_EQ(edit.text(), std::string("ax\0yd", 5));
    EXPECT_EQ(edit.selection(), std::make_pair(std::size_t(4), std::size_t(4)));
}

} // namespace
