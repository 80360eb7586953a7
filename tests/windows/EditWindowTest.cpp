// Our edit window on Win32, driven with real messages in a window of the test's own: the
// document's bytes through the text box messages, typing and pasting through the code page,
// keys through the key map, the clipboard both ways, the right-click menu's states, and what
// the painting puts on the screen.
#include "EditMenu.h"
#include "EditWindow.h"
#include "EditWindowText.h"
#include "FailingAllocations.h"
#include "edit/Editor.h"
#include "text/AvailableMemory.h"

#include <gtest/gtest.h>
#include <imm.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using skrivia::edit::EditCommand;
using skrivia::win32::EditWindow;

class EditWindowTest : public ::testing::Test {
protected:
    EditWindowTest()
        : host(::CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                 nullptr, ::GetModuleHandleW(nullptr), nullptr)),
          edit(host, 101)
    {
        ::MoveWindow(edit.handle(), 0, 0, 300, 200, TRUE);
        font = ::CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Sans Serif");
        edit.setFont(font);
        ::SetFocus(edit.handle());
    }
    ~EditWindowTest() override
    {
        ::DestroyWindow(host);
        ::DeleteObject(font);
    }

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendMessageW(edit.handle(), message, wParam, lParam);
    }
    // Where the window draws the byte at one of its message offsets (EM_SETSEL's, EM_GETSEL's).
    RECT cellOf(std::size_t offset)
    {
        return edit.characterRect(skrivia::edit::ByteOffset(offset));
    }
    void type(std::wstring_view units)
    {
        for (const wchar_t unit : units)
            send(WM_CHAR, unit, 1);
    }
    // A key with these keys held, as the thread's keyboard state says.
    void press(WORD key, std::initializer_list<int> held = {})
    {
        BYTE state[256] = {};
        for (const int h : held)
            state[h] = 0x80;
        ::SetKeyboardState(state);
        send(WM_KEYDOWN, key, 1);
        BYTE none[256] = {};
        ::SetKeyboardState(none);
    }
    // A key as the keyboard gives it: its key-down message, with Alt the system's, through
    // TranslateMessage, which makes the character the key types with these keys held.
    static void strike(HWND target, WORD key, const std::vector<int>& held = {})
    {
        BYTE state[256] = {};
        for (const int h : held)
            state[h] = 0x80;
        ::SetKeyboardState(state);
        const bool alt = state[VK_MENU] != 0;
        const LPARAM scan = LPARAM(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
        ::PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key,
                       1 | scan | (alt ? 1 << 29 : 0));
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        BYTE none[256] = {};
        ::SetKeyboardState(none);
    }
    std::string bytes() const { return edit.editor().text().str(); }
    std::wstring windowText()
    {
        std::wstring units(std::size_t(send(WM_GETTEXTLENGTH)) + 1, L'\0');
        units.resize(std::size_t(send(WM_GETTEXT, units.size(), LPARAM(units.data()))));
        return units;
    }
    std::pair<DWORD, DWORD> selection()
    {
        DWORD start = 0;
        DWORD end = 0;
        send(EM_GETSEL, WPARAM(&start), LPARAM(&end));
        return {start, end};
    }
    void setText(const std::string& text) { edit.editor().setText(text), edit.showStart(); }
    void putOnClipboard(const std::wstring& text)
    {
        ASSERT_TRUE(::OpenClipboard(host));
        ::EmptyClipboard();
        const HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        auto* units = static_cast<wchar_t*>(::GlobalLock(data));
        std::copy(text.c_str(), text.c_str() + text.size() + 1, units);
        ::GlobalUnlock(data);
        ::SetClipboardData(CF_UNICODETEXT, data);
        ::CloseClipboard();
    }
    std::wstring clipboardText()
    {
        std::wstring text;
        if (::OpenClipboard(host)) {
            if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
                text = static_cast<const wchar_t*>(::GlobalLock(data));
                ::GlobalUnlock(data);
            }
            ::CloseClipboard();
        }
        return text;
    }

    HWND host;
    EditWindow edit;
    HFONT font = nullptr;
};

// A guard that keeps what each message raised, in place of the error box.
EditWindow::Guard recordingErrorsIn(std::vector<std::string>& shown)
{
    return [&shown](const std::function<void()>& command) {
        try {
            command();
        } catch (const std::exception& e) {
            shown.push_back(e.what());
        }
    };
}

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

TEST_F(EditWindowTest, TheTextBoxMessagesSpeakTheCodePageOneUnitAByte)
{
    const std::string all = everyByte();
    setText(all);
    EXPECT_EQ(send(WM_GETTEXTLENGTH), LRESULT(all.size()));
    EXPECT_EQ(windowText(), skrivia::win32::windowTextFromBytes(all));
    EXPECT_EQ(windowText()[0], skrivia::win32::nulMark);
    wchar_t three[4] = {L'x', L'x', L'x', L'x'};
    EXPECT_EQ(send(WM_GETTEXT, 3, LPARAM(three)), 2) << "a short buffer takes what fits and its end";
    EXPECT_EQ(three[2], L'\0');

    ASSERT_TRUE(send(WM_SETTEXT, 0, LPARAM(L"ab\ncd\u00E5\u4E2D")));
    EXPECT_EQ(bytes(), "ab\r\ncd\xE5?");
    send(EM_SETSEL, 1, 4);
    EXPECT_EQ(selection(), std::make_pair(DWORD(1), DWORD(4)));
    send(EM_REPLACESEL, TRUE, LPARAM(L"X\r\nY"));
    EXPECT_EQ(bytes(), "aX\r\nYcd\xE5?");
    EXPECT_EQ(selection(), std::make_pair(DWORD(5), DWORD(5)));
    send(EM_SETSEL, 0, -1);
    EXPECT_EQ(selection(), std::make_pair(DWORD(0), DWORD(bytes().size())));
    send(EM_SETSEL, WPARAM(-1), 0);
    EXPECT_EQ(selection().first, selection().second) << "-1 takes the selection away";

    ASSERT_TRUE(send(EM_CANUNDO));
    EXPECT_TRUE(send(EM_UNDO));
    EXPECT_EQ(bytes(), "ab\r\ncd\xE5?");
    send(EM_SETSEL, 0, 2);
    send(WM_CLEAR);
    EXPECT_EQ(bytes(), "\r\ncd\xE5?");
}

TEST_F(EditWindowTest, TypedCharactersGoThroughTheCodePage)
{
    const struct {
        const wchar_t* units;
        std::string bytes;
    } cases[] = {
        {L"a", "a"},
        {L"\u00E5", "\xE5"},
        {L"\u20AC", "\x80"},
        {L"\u4E2D", "?"},
        {L"\u2400", "?"},     // the NUL mark typed is not a NUL
        {L"\U0001F600", "?"}, // two units, one character
        {L"\t", ""},          // Tab inserts nothing
        {L"\u0081", "\x81"},  // a byte the code page leaves undefined
        {L"ab\r", "ab\r\n"},  // Enter
        {L"ab\r\b", "ab"},    // Backspace takes a whole CR LF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << c.bytes);
        setText("");
        type(c.units);
        EXPECT_EQ(bytes(), c.bytes);
    }
    setText("");
    send(WM_UNICHAR, 0x1F600, 0);
    EXPECT_EQ(bytes(), "?");
    EXPECT_TRUE(send(WM_UNICHAR, UNICODE_NOCHAR, 0)) << "WM_UNICHAR is understood";
}

// What an input method composed reaches the text once, through the code page, at the caret.
TEST_F(EditWindowTest, AnInputMethodsResultGoesInOnceThroughTheCodePage)
{
    setText("<>");
    send(EM_SETSEL, 1, 1);
    const HIMC context = ::ImmGetContext(edit.handle());
    ASSERT_NE(context, nullptr);
    const std::wstring composed = L"\u00E5\u4E2D";
    ASSERT_TRUE(::ImmSetCompositionStringW(context, SCS_SETSTR, const_cast<wchar_t*>(composed.data()),
                                           DWORD(composed.size() * sizeof(wchar_t)), nullptr, 0));
    ASSERT_TRUE(::ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
    ::ImmReleaseContext(edit.handle(), context);
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    EXPECT_EQ(bytes(), "<\xE5?>");
    EXPECT_EQ(selection(), std::make_pair(DWORD(3), DWORD(3)));
}

TEST_F(EditWindowTest, KeysRunTheKeyMapsCommands)
{
    const struct {
        WORD key;
        std::initializer_list<int> held;
        std::pair<DWORD, DWORD> selection;
        std::string text;
    } cases[] = {
        {VK_END, {}, {7, 7}, "ett tv\xE5\r\ntre"},
        {VK_END, {VK_CONTROL}, {12, 12}, "ett tv\xE5\r\ntre"},
        {VK_RIGHT, {VK_SHIFT}, {2, 3}, "ett tv\xE5\r\ntre"},
        {VK_RIGHT, {VK_CONTROL}, {4, 4}, "ett tv\xE5\r\ntre"},
        {VK_DOWN, {}, {11, 11}, "ett tv\xE5\r\ntre"},
        {VK_HOME, {VK_SHIFT}, {0, 2}, "ett tv\xE5\r\ntre"},
        {VK_DELETE, {}, {2, 2}, "et tv\xE5\r\ntre"},
        {VK_DELETE, {VK_CONTROL}, {2, 2}, "ettv\xE5\r\ntre"},
    };
    for (const auto& c : cases) {
        setText("ett tv\xE5\r\ntre");
        send(EM_SETSEL, 2, 2);
        press(c.key, c.held);
        EXPECT_EQ(selection(), c.selection) << c.key;
        EXPECT_EQ(bytes(), c.text) << c.key;
    }
    setText("ett tv\xE5");
    send(EM_SETSEL, 7, 7);
    type(L"\x7F"); // Ctrl+Backspace
    EXPECT_EQ(bytes(), "ett ");
    type(L"\x01"); // Ctrl+A
    EXPECT_EQ(selection(), std::make_pair(DWORD(0), DWORD(4)));
    type(L"\x1A"); // Ctrl+Z
    EXPECT_EQ(bytes(), "ett tv\xE5");
}

// The system text box's other keys, each as the keyboard gives it: Ctrl+Enter and Ctrl+M break
// the line, Alt+Backspace undoes and with Shift redoes. The system's own multi-line text box
// beside ours takes the same keys to the same text, but for Alt+Backspace, which Wine's leaves
// undone.
TEST_F(EditWindowTest, CtrlEnterAndCtrlMBreakTheLineAndAltBackspaceUndoesAsInTheSystemTextBox)
{
    const HWND system =
        ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, 0,
                          210, 300, 80, host, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(system, nullptr);
    struct Stroke {
        wchar_t typed; // a character typed, or with 0 the key
        WORD key = 0;
        std::vector<int> held = {};
    };
    const struct {
        const char* name;
        std::vector<Stroke> strokes;
        std::string text;
        bool asWines = true; // Wine's own text box does the same
    } cases[] = {
        {"ab, Ctrl+Enter, c", {{L'a'}, {L'b'}, {0, VK_RETURN, {VK_CONTROL}}, {L'c'}}, "ab\r\nc"},
        {"Ctrl+M", {{L'a'}, {0, 'M', {VK_CONTROL}}, {L'b'}}, "a\r\nb"},
        {"Alt+Backspace undoes", {{L'X'}, {0, VK_BACK, {VK_MENU}}}, "", false},
        {"Alt+Shift+Backspace redoes",
         {{L'X'}, {L'Y'}, {0, VK_BACK, {VK_MENU}}, {0, VK_BACK, {VK_MENU, VK_SHIFT}}},
         "XY",
         false},
        {"Alt+letter is the menu's", {{L'X'}, {0, 'A', {VK_MENU}}}, "X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setText("");
        ::SetWindowTextW(system, L"");
        for (const HWND target : {edit.handle(), system}) {
            for (const Stroke& stroke : c.strokes) {
                if (stroke.typed)
                    ::SendMessageW(target, WM_CHAR, stroke.typed, 1);
                else
                    strike(target, stroke.key, stroke.held);
            }
        }
        EXPECT_EQ(bytes(), c.text);
        wchar_t shown[64] = {};
        ::GetWindowTextW(system, shown, 64);
        if (c.asWines) {
            EXPECT_EQ(skrivia::win32::windowTextFromBytes(c.text), shown)
                << "the system's text box";
        }
    }
    ::DestroyWindow(system);
}

// The Windows text box's word: it ends only at white space and at the line's ends, for the word
// moves, the word deletions and the double-click alike; the moves stop where the system's own
// text box stops them.
TEST_F(EditWindowTest, AWordEndsOnlyAtWhiteSpaceAsInTheSystemTextBox)
{
    const struct {
        const char* name;
        std::vector<WORD> keys; // with Ctrl held
        std::wstring typed;
        std::string text;
    } cases[] = {
        {"Ctrl+Right twice", {VK_HOME, VK_RIGHT, VK_RIGHT}, L"X", "foo bar.baz Xqux"},
        {"Ctrl+Left from the end", {VK_END, VK_LEFT, VK_LEFT}, L"X", "foo Xbar.baz qux"},
        {"Ctrl+Backspace", {VK_END, VK_LEFT}, L"\x7F", "foo qux"},
        {"Ctrl+Delete", {VK_HOME, VK_RIGHT, VK_DELETE}, L"", "foo qux"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setText("foo bar.baz qux");
        for (const WORD key : c.keys)
            press(key, {VK_CONTROL});
        type(c.typed);
        EXPECT_EQ(bytes(), c.text);
    }

    // Where Ctrl+Right and Ctrl+Left stop, from the start and from the end, in ours and in the
    // system's own text box.
    const HWND system =
        ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 210, 300, 80,
                          host, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(system, nullptr);
    const auto stops = [](HWND target) {
        std::vector<DWORD> at;
        for (const WORD key : {VK_RIGHT, VK_LEFT}) {
            const auto from = key == VK_RIGHT ? 0 : ::SendMessageW(target, WM_GETTEXTLENGTH, 0, 0);
            ::SendMessageW(target, EM_SETSEL, WPARAM(from), from);
            for (int i = 0; i < 4; ++i) {
                strike(target, key, {VK_CONTROL});
                DWORD end = 0;
                ::SendMessageW(target, EM_GETSEL, 0, LPARAM(&end));
                at.push_back(end);
            }
        }
        return at;
    };
    const std::string texts[] = {"foo bar.baz qux", "a<b>c d",         "one\r\ntwo",
                                 "a\xA0"s + "b c",  "x,y  z\r\n\r\n.", "a\tb.c"};
    for (const std::string& text : texts) {
        setText(text);
        ::SetWindowTextW(system, skrivia::win32::windowTextFromBytes(text).c_str());
        EXPECT_EQ(stops(edit.handle()), stops(system)) << text;
    }
    ::DestroyWindow(system);

    setText("foo bar.baz qux");
    const RECT z = cellOf(10); // at its left edge, nearest its own start
    const LPARAM point = MAKELPARAM(z.left + 1, (z.top + z.bottom) / 2);
    send(WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    send(WM_LBUTTONUP, 0, point);
    EXPECT_EQ(selection(), std::make_pair(DWORD(4), DWORD(11))) << "the double-click's word";
}

// Rows as high as the system's text box makes them in the same font, at every size: as many rows
// shown in the same height.
TEST_F(EditWindowTest, RowsAreAsHighAsTheSystemTextBoxsInTheSameFont)
{
    const HWND system =
        ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 210, 300, 80,
                          host, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(system, nullptr);
    for (const int height : {-11, -13, -16, -24, -32, 16}) {
        const HFONT sized = ::CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0,
                                          0, 0, 0, L"MS Sans Serif");
        edit.setFont(sized);
        setText("a\r\nb\r\nc");
        ::SendMessageW(system, WM_SETFONT, WPARAM(sized), FALSE);
        ::SetWindowTextW(system, L"a\r\nb\r\nc");
        const auto rowTop = [system](WPARAM offset) {
            return int(short(HIWORD(::SendMessageW(system, EM_POSFROMCHAR, offset, 0))));
        };
        EXPECT_EQ(cellOf(3).top - cellOf(0).top, rowTop(3) - rowTop(0)) << height;
        EXPECT_EQ(cellOf(6).top - cellOf(3).top, rowTop(6) - rowTop(3)) << height;
        edit.setFont(font);
        ::SendMessageW(system, WM_SETFONT, 0, FALSE);
        ::DeleteObject(sized);
    }
    ::DestroyWindow(system);
}

TEST_F(EditWindowTest, APasteGoesThroughTheCodePageWithCrLfBreaks)
{
    setText("[]");
    send(EM_SETSEL, 1, 1);
    putOnClipboard(L"a\nb\u4E2D\U0001F600c\r\rd\r\n\u00E4\u2400");
    send(WM_PASTE);
    EXPECT_EQ(bytes(), "[a\r\nb??c\r\n\r\nd\r\n\xE4?]");
    EXPECT_EQ(selection().first, bytes().size() - 1);
    ASSERT_TRUE(send(EM_UNDO));
    EXPECT_EQ(bytes(), "[]");
}

// Every byte comes back from the clipboard as it went, a NUL too; other programs get the whole
// text in the code page's characters, each NUL as its mark, as WM_GETTEXT gives it.
TEST_F(EditWindowTest, EveryByteMakesTheRoundTripThroughTheClipboard)
{
    const std::string all = "\x80\x81z"s + everyByte();
    setText(all);
    send(EM_SETSEL, 0, -1);
    send(WM_COPY);
    EXPECT_EQ(clipboardText(), skrivia::win32::windowTextFromBytes(all));
    EXPECT_EQ(clipboardText(), windowText());
    setText("");
    send(WM_PASTE);
    EXPECT_EQ(bytes(), all);
    send(EM_SETSEL, 0, 3);
    send(WM_CUT);
    EXPECT_EQ(bytes(), all.substr(3));
    EXPECT_EQ(clipboardText(), L"\u20AC\u0081z");
}

// A NUL in the middle of a copy no longer ends the text other programs paste: "ab", NUL, "cd"
// reaches them whole, and comes back to us as the same four bytes and the NUL between.
TEST_F(EditWindowTest, ANulCopiedReachesOtherProgramsAsItsMarkAndTheTextAfterIt)
{
    setText("ab\0cd"s);
    send(EM_SETSEL, 0, -1);
    send(WM_COPY);
    EXPECT_EQ(clipboardText(), L"ab\u2400cd");
    setText("");
    send(WM_PASTE);
    EXPECT_EQ(bytes(), "ab\0cd"s);
    putOnClipboard(L"ab\u2400cd");
    send(WM_PASTE);
    EXPECT_EQ(bytes(), "ab\0cdab?cd"s)
        << "another program's mark is a character the code page lacks";
}

// A paste is weighed by the size the system gives the clipboard's memory before any of it is
// copied: another program's text and our own exact bytes alike. Before, our own format was
// pasted unweighed, and the text was copied whole before it was weighed.
TEST_F(EditWindowTest, APasteLargerThanTheMemoryIsRefusedBeforeItIsCopied)
{
    std::vector<std::string> shown;
    edit.setGuard(recordingErrorsIn(shown));
    constexpr std::size_t MB = std::size_t(1) << 20;
    const std::string large(4 * MB, 'a');
    const struct {
        const char* name;
        std::function<void()> offer;
    } clipboards[] = {
        {"another program's text", [&] { putOnClipboard(std::wstring(large.size(), L'a')); }},
        {"our own copy, with its exact bytes", [&] {
             setText(large);
             send(EM_SETSEL, 0, -1);
             send(WM_COPY);
         }},
    };
    for (const auto& clipboard : clipboards) {
        SCOPED_TRACE(clipboard.name);
        clipboard.offer();
        setText("kept");
        send(EM_SETSEL, 4, 4);
        shown.clear();
        {
            const skrivia::text::MemoryFigure figure(64 * MB + 8 * MB); // 8 MB of room
            send(WM_PASTE);
        }
        EXPECT_EQ(shown, std::vector<std::string>{"Text exceeds memo capacity"});
        EXPECT_EQ(bytes(), "kept");
        send(WM_PASTE);
        EXPECT_EQ(bytes(), "kept" + large) << "with the memory for it, the paste is whole";
    }
}

TEST_F(EditWindowTest, TheRightClickMenuOffersWhatCanBeDoneNow)
{
    const auto states = [this](bool clipboardHasText) {
        const HMENU menu = skrivia::win32::makeEditMenu(edit.editor(), clipboardHasText);
        std::vector<std::pair<EditCommand, bool>> out;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            const UINT id = ::GetMenuItemID(menu, i);
            if (id != 0 && id != UINT(-1))
                out.emplace_back(EditCommand(id - 1), !(::GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED));
        }
        ::DestroyMenu(menu);
        return out;
    };
    using S = std::vector<std::pair<EditCommand, bool>>;
    EXPECT_EQ(states(false), (S{{EditCommand::Undo, false}, {EditCommand::Cut, false}, {EditCommand::Copy, false},
                                {EditCommand::Paste, false}, {EditCommand::DeleteForward, false},
                                {EditCommand::SelectAll, false}}));
    type(L"abc");
    send(EM_SETSEL, 0, 1);
    EXPECT_EQ(states(true), (S{{EditCommand::Undo, true}, {EditCommand::Cut, true}, {EditCommand::Copy, true},
                               {EditCommand::Paste, true}, {EditCommand::DeleteForward, true},
                               {EditCommand::SelectAll, true}}));
    send(EM_SETSEL, 0, -1);
    EXPECT_FALSE(states(true).back().second) << "Select All with everything selected";
}

// The window as it is on the screen, pixel by pixel.
class Grab {
public:
    explicit Grab(HWND window)
    {
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        RECT client{};
        ::GetClientRect(window, &client);
        width_ = client.right;
        height_ = client.bottom;
        const HDC screen = ::GetDC(window);
        const HDC memory = ::CreateCompatibleDC(screen);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        const HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ before = ::SelectObject(memory, bitmap);
        ::BitBlt(memory, 0, 0, width_, height_, screen, 0, 0, SRCCOPY);
        ::GdiFlush();
        const auto* pixels = static_cast<const DWORD*>(bits);
        pixels_.assign(pixels, pixels + std::size_t(width_) * std::size_t(height_));
        ::SelectObject(memory, before);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        ::ReleaseDC(window, screen);
    }

    // How many pixels of the rectangle have the colour.
    int count(const RECT& rect, COLORREF colour) const
    {
        const DWORD wanted = DWORD(GetRValue(colour)) << 16 | DWORD(GetGValue(colour)) << 8 | GetBValue(colour);
        int n = 0;
        for (int y = std::max<LONG>(0, rect.top); y < std::min<LONG>(height_, rect.bottom); ++y) {
            for (int x = std::max<LONG>(0, rect.left); x < std::min<LONG>(width_, rect.right); ++x)
                n += (pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] & 0xFFFFFF) == wanted;
        }
        return n;
    }
    RECT all() const { return RECT{0, 0, width_, height_}; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<DWORD> pixels_;
};

// The selection is behind every character of every row it covers while the window has the
// focus, and nowhere once it has lost it; a character outside it has none behind it.
TEST_F(EditWindowTest, TheSelectionIsPaintedBehindEveryCharacterOfEveryRowItCoversWhileFocused)
{
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "<p>ord nummer " + std::to_string(i) + "</p> ";
    setText(text);
    ::SetFocus(edit.handle());
    ASSERT_EQ(::GetFocus(), edit.handle());
    const std::size_t from = 10;
    const std::size_t to = text.size() - 20;
    send(EM_SETSEL, from, to);
    ASSERT_LT(cellOf(from).top, cellOf(to - 1).top) << "the selection must span rows";
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    const Grab focused(edit.handle());
    for (std::size_t i = from; i < to; ++i) {
        const RECT cell = cellOf(i);
        ASSERT_FALSE(::IsRectEmpty(&cell)) << i;
        EXPECT_GT(focused.count(cell, highlight), 0) << "no selection behind byte " << i;
    }
    for (const std::size_t outside : {std::size_t(0), from - 1, to, text.size() - 1})
        EXPECT_EQ(focused.count(cellOf(outside), highlight), 0)
            << "selection behind byte " << outside;

    ::SetFocus(host);
    const Grab unfocused(edit.handle());
    EXPECT_EQ(unfocused.count(unfocused.all(), highlight), 0);
    EXPECT_GT(unfocused.count(unfocused.all(), ::GetSysColor(COLOR_WINDOWTEXT)), 0) << "the text is still drawn";
}

TEST_F(EditWindowTest, AControlByteIsDrawnAsAMarkWiderThanNothing)
{
    setText("a\x01"s + "b\0c"s);
    for (const std::size_t mark : {std::size_t(1), std::size_t(3)}) {
        const RECT cell = cellOf(mark);
        EXPECT_GT(cell.right - cell.left, 6) << mark;
        const Grab shown(edit.handle());
        EXPECT_GT(shown.count(cell, ::GetSysColor(COLOR_WINDOWTEXT)), 4) << "the mark's box is drawn " << mark;
    }
}

// The mouse's rules are the edit view's (tested in edit/); the window only forwards its
// messages to them, which these show through real messages.
TEST_F(EditWindowTest, TheMouseAndTheWheelReachTheEditView)
{
    setText("mmmm mmmm\r\nab");
    const auto pointAt = [&](std::size_t offset, int into) {
        const RECT cell = cellOf(offset);
        return MAKELPARAM(cell.left + into, (cell.top + cell.bottom) / 2);
    };
    const RECT fourth = cellOf(3);
    const int rightHalf = (fourth.right - fourth.left) * 3 / 4;
    send(WM_LBUTTONDOWN, MK_LBUTTON, pointAt(2, 1));
    send(WM_LBUTTONUP, 0, pointAt(2, 1));
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{2, 2})) << "a click";
    send(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, pointAt(6, 1));
    send(WM_LBUTTONUP, 0, pointAt(6, 1));
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{2, 6})) << "a Shift+click";
    send(WM_LBUTTONDOWN, MK_LBUTTON, pointAt(3, rightHalf));
    send(WM_LBUTTONUP, 0, pointAt(3, rightHalf));
    send(WM_LBUTTONDBLCLK, MK_LBUTTON, pointAt(3, rightHalf));
    send(WM_LBUTTONUP, 0, pointAt(3, rightHalf));
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 4})) << "a double-click: the word under the pointer";
    const RECT b = cellOf(12);
    send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(b.left + 1, 190));
    send(WM_LBUTTONUP, 0, MAKELPARAM(b.left + 1, 190));
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{12, 12})) << "below the last row, the column kept";

    std::string lines;
    for (int i = 0; i < 60; ++i)
        lines += "line " + std::to_string(i) + "\r\n";
    setText(lines);
    UINT perNotch = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    ASSERT_GT(perNotch, 0u);
    ASSERT_NE(perNotch, UINT(WHEEL_PAGESCROLL));
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
    EXPECT_EQ(edit.rows().firstShownRow().line.index(), perNotch) << "the system's rows a notch";
}

// Every message that asks for a change goes through the window procedure's one catch: a change
// beyond the capacity reaches the guard with its message, and the text and the undo history
// stay as they were.
TEST_F(EditWindowTest, EachMessageThatFailsReachesTheGuardAndKeepsTheText)
{
    std::vector<std::string> shown;
    edit.setGuard(recordingErrorsIn(shown));
    const struct {
        const char* name;
        std::function<void()> act;
    } ways[] = {
        {"a typed character", [&] { type(L"x"); }},
        {"Enter", [&] { type(L"\r"); }},
        {"Ctrl+V as its character", [&] { send(WM_CHAR, 0x16, 1); }},
        {"WM_PASTE", [&] { send(WM_PASTE); }},
        {"EM_REPLACESEL", [&] { send(EM_REPLACESEL, TRUE, LPARAM(L"x")); }},
        {"WM_SETTEXT", [&] { send(WM_SETTEXT, 0, LPARAM(L"abcd")); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        setText("abc");
        send(EM_SETLIMITTEXT, 3);
        send(EM_SETSEL, 1, 1);
        putOnClipboard(L"x");
        shown.clear();
        const std::size_t steps = edit.editor().history().stepCount();
        way.act();
        EXPECT_EQ(shown, std::vector<std::string>{"Text exceeds memo capacity"});
        EXPECT_EQ(bytes(), "abc");
        EXPECT_EQ(edit.editor().history().stepCount(), steps);
        edit.editor().check();
        send(EM_SETLIMITTEXT, 0);
    }
}

// What the system or another program only asks, without memory: no answer, no error box, and a
// frame dropped is asked for again a moment later, not at once.
TEST_F(EditWindowTest, APaintOrAQueryWithoutMemoryAnswersNothingAndPaintsAgainLater)
{
    std::vector<std::string> shown;
    edit.setGuard(recordingErrorsIn(shown));
    const std::string text = "longer than a string holds without memory of its own";
    setText(text);
    wchar_t out[80] = L"xxxx";
    LRESULT copied = -1;
    {
        const FailingAllocations none;
        copied = send(WM_GETTEXT, 80, LPARAM(out));
    }
    EXPECT_EQ(copied, 0);
    EXPECT_EQ(out[0], L'\0') << "WM_GETTEXT answers an empty text";
    EXPECT_EQ(windowText(), std::wstring(text.begin(), text.end())) << "and with memory, the text";

    ::UpdateWindow(edit.handle());
    ::InvalidateRect(edit.handle(), nullptr, FALSE);
    {
        const FailingAllocations none;
        ::UpdateWindow(edit.handle());
    }
    RECT pending{};
    EXPECT_FALSE(::GetUpdateRect(edit.handle(), &pending, FALSE)) << "the frame is dropped, not asked for at once";
    const DWORD until = ::GetTickCount() + 1000;
    MSG message{};
    while (!::GetUpdateRect(edit.handle(), &pending, FALSE) && ::GetTickCount() < until) {
        if (::PeekMessageW(&message, edit.handle(), WM_TIMER, WM_TIMER, PM_REMOVE))
            ::DispatchMessageW(&message);
        else
            ::Sleep(10);
    }
    EXPECT_TRUE(::GetUpdateRect(edit.handle(), &pending, FALSE)) << "a moment later it is asked for again";
    const Grab painted(edit.handle());
    EXPECT_GT(painted.count(cellOf(0), ::GetSysColor(COLOR_WINDOWTEXT)), 0);
    EXPECT_TRUE(shown.empty()) << shown.front();
}

} // namespace
