// Our edit window through UI Automation's provider interfaces, in process, as the system's core
// calls them for a screen reader: the element and its patterns, text ranges read, moved and
// expanded by character, word, row and line, the selection, where ranges are drawn, and the
// Value pattern. Offsets are byte offsets: the window gives each byte as one UTF-16 unit.
#include "EditAutomation.h"
#include "EditAutomationApi.h"
#include "EditAutomationRange.h"
#include "EditWindow.h"
#include "EditWindowText.h"
#include "edit/Editor.h"
#include "edit/Layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using skrivia::edit::ByteOffset;
using skrivia::edit::LineNumber;
using skrivia::win32::ComPtr;
using skrivia::win32::EditWindow;

// The window's own offset (EM_SETSEL, EM_GETSEL) of a place the edit core gives.
DWORD windowOffset(ByteOffset offset)
{
    // Each byte is one UTF-16 unit in the window, so the window offset is the byte index itself.
    return DWORD(offset.index());
}

// The fixture builds a visible host with the edit as child 101, gives it a fixed font and the
// focus, and takes its automation element and Text pattern. The destructor tears these down in
// reverse.
class EditAutomationTest : public ::testing::Test {
protected:
    EditAutomationTest()
        : host(::CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30,
                                 400, 300, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr)),
          edit(std::make_unique<EditWindow>(host, 101))
    {
        ::MoveWindow(edit->handle(), 0, 0, 300, 200, TRUE);
        // The height of -16 asks for a 16-unit character height. The row breaks of wrappedLine and
        // every drawn rectangle depend on this font and the 300-pixel width.
        font = ::CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                             L"MS Sans Serif");
        edit->setFont(font);
        ::SetFocus(edit->handle());
        // The element belongs to the window and is not released here. If the window offers no Text
        // pattern, text stays null and the first test's ASSERT_NE catches that.
        element = edit->automation().element();
        ComPtr<IUnknown> pattern;
        element->GetPatternProvider(UIA_TextPatternId, &pattern);
        if (pattern)
            pattern.As(&text);
    }
    ~EditAutomationTest() override
    {
        // The edit goes before its host window, and the font is deleted only after neither window
        // can still draw with it.
        edit.reset();
        ::DestroyWindow(host);
        ::DeleteObject(font);
    }

    // showStart scrolls back to the top, so rows and rectangles are measured from the document's
    // first row.
    void setText(const std::string& bytes)
    {
        edit->editor().setText(bytes);
        edit->showStart();
    }
    // EM_GETSEL writes the low and high ends of the selection, whichever of them is the caret.
    std::pair<DWORD, DWORD> selection()
    {
        DWORD start = 0;
        DWORD end = 0;
        ::SendMessageW(edit->handle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
        return {start, end};
    }
    ComPtr<ITextRangeProvider> document()
    {
        ComPtr<ITextRangeProvider> range;
        // A fresh document range each call, so one test's moves never carry into the next use.
        EXPECT_EQ(text->get_DocumentRange(&range), S_OK);
        return range;
    }
    // The selection's range, with the selection put at [anchor, caret) first.
    ComPtr<ITextRangeProvider> selected(DWORD anchor, DWORD caret)
    {
        ::SendMessageW(edit->handle(), EM_SETSEL, anchor, LPARAM(caret));
        SAFEARRAY* ranges = nullptr;
        EXPECT_EQ(text->GetSelection(&ranges), S_OK);
        ComPtr<ITextRangeProvider> range;
        // GetSelection may give no array. A null range goes back then, and callers assert on it.
        if (!ranges)
            return range;
        // The window supports a single selection, so the array must hold exactly one range.
        // SafeArrayGetElement hands over a reference to it, and first takes ownership of that
        // reference before the array is destroyed.
        EXPECT_EQ(ranges->rgsabound[0].cElements, 1u);
        LONG index = 0;
        ComPtr<IUnknown> first;
        ::SafeArrayGetElement(ranges, &index, first.GetAddressOf());
        ::SafeArrayDestroy(ranges);
        first.As(&range);
        return range;
    }
    static std::wstring textOf(ITextRangeProvider* range, int maxLength = -1)
    {
        BSTR units = nullptr;
        // A maxLength of -1 means no limit.
        EXPECT_EQ(range->GetText(maxLength, &units), S_OK);
        // The text may hold NULs, so its length comes from SysStringLen, not from the first zero.
        std::wstring copy(units, ::SysStringLen(units));
        ::SysFreeString(units);
        return copy;
    }
    // A range's offsets, as selecting it shows them.
    std::pair<DWORD, DWORD> offsetsOf(ITextRangeProvider* range)
    {
        // Reading offsets this way also moves the window's selection to the range.
        EXPECT_EQ(range->Select(), S_OK);
        return selection();
    }
    std::vector<RECT> rectanglesOf(ITextRangeProvider* range)
    {
        SAFEARRAY* sides = nullptr;
        EXPECT_EQ(range->GetBoundingRectangles(&sides), S_OK);
        std::vector<RECT> rectangles;
        double* values = nullptr;
        ::SafeArrayAccessData(sides, reinterpret_cast<void**>(&values));
        // The array is flat doubles in groups of four: left, top, width and height. Each group
        // becomes a RECT with right = left + width. An empty array gives no rectangles.
        for (ULONG i = 0; i + 4 <= sides->rgsabound[0].cElements; i += 4)
            rectangles.push_back(RECT{LONG(values[i]), LONG(values[i + 1]),
                                      LONG(values[i] + values[i + 2]),
                                      LONG(values[i + 1] + values[i + 3])});
        ::SafeArrayUnaccessData(sides);
        ::SafeArrayDestroy(sides);
        return rectangles;
    }
    // Where the window draws [from, to) of one row, on the screen.
    RECT drawnOnScreen(ByteOffset from, ByteOffset to)
    {
        const RECT first = edit->characterRect(from);
        // Bytes from and to - 1 must lie on the same row with to > from. Top and bottom come from
        // the first character.
        const RECT last = edit->characterRect(to - 1);
        RECT drawn{first.left, first.top, last.right, first.bottom};
        ::MapWindowPoints(edit->handle(), nullptr, reinterpret_cast<POINT*>(&drawn), 2);
        return drawn;
    }

    HWND host;
    std::unique_ptr<EditWindow> edit;
    HFONT font = nullptr;
    // A raw pointer, owned by the window and not released by the fixture.
    IRawElementProviderSimple* element = nullptr; // the window's
    ComPtr<ITextProvider> text;
};

std::wstring units(const std::string& bytes)
{
    // The expected UTF-16 text of some bytes, made by the same conversion the window uses.
    return skrivia::win32::windowTextFromBytes(bytes);
}

// A line that wraps into several rows in the 300-pixel window.
const std::string wrappedLine =
    "The quick brown fox jumps over the lazy dog and then runs far away into the "
    "deep dark forest where nobody can follow it any more";

TEST_F(EditAutomationTest, TheWindowAnswersWithAnEditElementWhoseTextIsTheDocument)
{
    ASSERT_NE(skrivia::win32::automationApi(), nullptr) << "Wine has UI Automation's core";
    // The window answers WM_GETOBJECT for the automation root with a nonzero result.
    EXPECT_NE(::SendMessageW(edit->handle(), WM_GETOBJECT, 0, LPARAM(UiaRootObjectId)), 0);
    VARIANT value;
    ASSERT_EQ(element->GetPropertyValue(UIA_ControlTypePropertyId, &value), S_OK);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, UIA_EditControlTypeId);
    ASSERT_EQ(element->GetPropertyValue(UIA_NamePropertyId, &value), S_OK);
    ASSERT_EQ(value.vt, VT_BSTR);
    EXPECT_EQ(std::wstring(value.bstrVal), L"Text");
    ::VariantClear(&value);
    for (const PROPERTYID property :
         {UIA_IsKeyboardFocusablePropertyId, UIA_HasKeyboardFocusPropertyId}) {
        ASSERT_EQ(element->GetPropertyValue(property, &value), S_OK);
        EXPECT_EQ(value.vt, VT_BOOL);
        EXPECT_EQ(value.boolVal, VARIANT_TRUE) << property;
    }
    ComPtr<IRawElementProviderSimple> host;
    EXPECT_EQ(element->get_HostRawElementProvider(&host), S_OK);
    EXPECT_NE(host, nullptr);
    ASSERT_NE(text, nullptr);
    SupportedTextSelection kind{};
    EXPECT_EQ(text->get_SupportedTextSelection(&kind), S_OK);
    EXPECT_EQ(kind, SupportedTextSelection_Single);

    // Every byte, a NUL and a CR LF among them, one unit each, as WM_GETTEXT gives them.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += b == '\r' || b == '\n' ? 'x' : char(b);
    // Bytes 1 to 255 with CR and LF swapped for 'x', so the only CR LF is the appended one. A
    // leading NUL is added too, which makes 1 + 255 + 5 = 261 bytes.
    all = std::string(1, '\0') + all + "\r\nend";
    setText(all);
    EXPECT_EQ(textOf(document().Get()), units(all));
    // A maxLength caps the units returned. 0 gives none, and 261 + 9 = 270 still gives all 261.
    const struct {
        int maxLength;
        std::size_t units;
    } bounded[] = {{0, 0},
                   {1, 1},
                   {255, 255},
                   {int(all.size()), all.size()},
                   {int(all.size()) + 9, all.size()}};
    for (const auto& c : bounded)
        EXPECT_EQ(textOf(document().Get(), c.maxLength), units(all.substr(0, c.units)))
            << c.maxLength;
    BSTR none = nullptr;
    // Only -1 means "no limit"; any other negative length is refused.
    EXPECT_EQ(document()->GetText(-2, &none), E_INVALIDARG);
}

TEST_F(EditAutomationTest, ARangeExpandsToTheCharacterWordParagraphOrDocumentAroundItsStart)
{
    // Offsets: "one" 0-2, "two" 4-6, CR LF 7-8, "three" 9-13, two spaces 14-15, "four," 16-20, a
    // space at 21, "five" 22-25, and the end at 26.
    const std::string bytes = "one two\r\nthree  four, five";
    setText(bytes);
    const struct {
        DWORD at;
        TextUnit unit;
        std::string text;
    } cases[] = {
        {0, TextUnit_Character, "o"},
        {7, TextUnit_Character, "\r\n"}, // a CR LF is one character
        {26, TextUnit_Character, ""},    // none at the end
        {5, TextUnit_Word, "two"},
        {7, TextUnit_Word, "\r\n"},     // a break is a stop of its own
        {11, TextUnit_Word, "three  "}, // with the spaces after it
        {14, TextUnit_Word, "three  "},
        {20, TextUnit_Word, "four, "}, // a word ends only at white space, as the caret's do
        {2, TextUnit_Paragraph, "one two\r\n"},
        {9, TextUnit_Paragraph, "three  four, five"},
        {26, TextUnit_Paragraph, "three  four, five"},
        {4, TextUnit_Page, bytes},
        {4, TextUnit_Format, bytes},
        {4, TextUnit_Document, bytes},
    };
    // Each case starts from an empty selection at c.at, so the unit is found around that single
    // point.
    for (const auto& c : cases) {
        const auto range = selected(c.at, c.at);
        ASSERT_EQ(range->ExpandToEnclosingUnit(c.unit), S_OK);
        EXPECT_EQ(textOf(range.Get()), units(c.text)) << "at " << c.at << " by unit " << c.unit;
    }
}

TEST_F(EditAutomationTest, RangesMoveByCharacterAndWordAsTheCaretDoes)
{
    // Offsets: "one" 0-2, a space at 3, "two" 4-6, CR LF 7-8, "three" 9-13, and the end at 14.
    // Character starts are every offset except 8, and word starts are 0, 4, 7 and 9.
    setText("one two\r\nthree");
    const struct {
        std::pair<DWORD, DWORD> from;
        TextUnit unit;
        TextPatternRangeEndpoint endpoint; // for a move of one endpoint; Move when -1
        int count;
        int moved;
        std::pair<DWORD, DWORD> to;
    } cases[] = {
        // An empty range moves as the caret, over a CR LF in one step.
        {{7, 7}, TextUnit_Character, TextPatternRangeEndpoint(-1), 1, 1, {9, 9}},
        {{9, 9}, TextUnit_Character, TextPatternRangeEndpoint(-1), -1, -1, {7, 7}},
        {{13, 13}, TextUnit_Character, TextPatternRangeEndpoint(-1), 5, 1, {14, 14}},
        {{1, 1}, TextUnit_Word, TextPatternRangeEndpoint(-1), 1, 1, {4, 4}},
        {{1, 1}, TextUnit_Word, TextPatternRangeEndpoint(-1), -1, -1, {0, 0}},
        // Any other range moves as a unit, and becomes the unit it reaches.
        {{0, 1}, TextUnit_Character, TextPatternRangeEndpoint(-1), 7, 7, {7, 9}},
        {{0, 1}, TextUnit_Character, TextPatternRangeEndpoint(-1), 50, 12, {13, 14}},
        {{10, 11}, TextUnit_Character, TextPatternRangeEndpoint(-1), -50, -9, {0, 1}},
        {{1, 2}, TextUnit_Word, TextPatternRangeEndpoint(-1), 1, 1, {4, 7}},
        {{1, 2}, TextUnit_Word, TextPatternRangeEndpoint(-1), 2, 2, {7, 9}},
        {{1, 2}, TextUnit_Word, TextPatternRangeEndpoint(-1), 3, 3, {9, 14}},
        {{1, 2}, TextUnit_Word, TextPatternRangeEndpoint(-1), 9, 3, {9, 14}},
        {{1, 2}, TextUnit_Word, TextPatternRangeEndpoint(-1), 0, 0, {1, 2}},
        {{0, 1}, TextUnit_Paragraph, TextPatternRangeEndpoint(-1), 1, 1, {9, 14}},
        // One endpoint, from boundary to boundary; the other follows where they would cross.
        {{0, 0}, TextUnit_Word, TextPatternRangeEndpoint_End, 1, 1, {0, 4}},
        {{0, 0}, TextUnit_Word, TextPatternRangeEndpoint_End, 9, 4, {0, 14}},
        {{5, 5}, TextUnit_Word, TextPatternRangeEndpoint_Start, -1, -1, {4, 5}},
        {{0, 2}, TextUnit_Character, TextPatternRangeEndpoint_Start, 8, 8, {9, 9}},
        {{6, 14}, TextUnit_Character, TextPatternRangeEndpoint_End, -20, -13, {0, 0}},
        // As far as a count can ask, counted at once, never walked.
        {{9, 9}, TextUnit_Character, TextPatternRangeEndpoint_End, INT_MAX, 5, {9, 14}},
        {{9, 9}, TextUnit_Character, TextPatternRangeEndpoint_Start, INT_MIN, -8, {0, 9}},
        {{2, 5}, TextUnit_Document, TextPatternRangeEndpoint_End, 1, 1, {2, 14}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "from " << c.from.first << "-" << c.from.second << " by unit " << c.unit
                     << " endpoint " << int(c.endpoint) << " count " << c.count);
        const auto range = selected(c.from.first, c.from.second);
        // 99 is never a valid answer here, so an out value left unwritten shows up as a failure.
        int moved = 99;
        // An endpoint of -1 marks a whole-range Move.
        const HRESULT done = c.endpoint == TextPatternRangeEndpoint(-1)
                                 ? range->Move(c.unit, c.count, &moved)
                                 : range->MoveEndpointByUnit(c.endpoint, c.unit, c.count, &moved);
        ASSERT_EQ(done, S_OK);
        EXPECT_EQ(moved, c.moved);
        EXPECT_EQ(offsetsOf(range.Get()), c.to);
    }
}

// A line is a row as the window shows it: a wrapped line's rows one by one, the last with the
// line's CR LF, and the next line's rows after it.
TEST_F(EditAutomationTest, LinesAreTheShownRowsOfTheWrappedText)
{
    setText(wrappedLine + "\r\nshort");
    std::vector<ByteOffset> starts = edit->rows().rowStartsOfLine(LineNumber{0});
    ASSERT_GE(starts.size(), 3u) << "the line wraps";
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < starts.size(); ++i)
        rows.push_back(i + 1 < starts.size()
                           ? wrappedLine.substr(starts[i].index(), starts[i + 1] - starts[i])
                           : wrappedLine.substr(starts[i].index()) + "\r\n");
    rows.push_back("short");

    // Down the text a row at a time, from the document's start: each row whole.
    auto range = document();
    int moved = 0;
    // Moving the end back by one document collapses the range to the start, so the expansion below
    // gives the first row.
    ASSERT_EQ(
        range->MoveEndpointByUnit(TextPatternRangeEndpoint_End, TextUnit_Document, -1, &moved),
        S_OK);
    ASSERT_EQ(range->ExpandToEnclosingUnit(TextUnit_Line), S_OK);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(textOf(range.Get()), units(rows[i])) << "row " << i;
        ASSERT_EQ(range->Move(TextUnit_Line, 1, &moved), S_OK);
        // Each move lands on the next row. After "short" no row is left, so the last move reports
        // 0.
        EXPECT_EQ(moved, i + 1 < rows.size() ? 1 : 0) << "row " << i;
    }
    // From within each row, the row around it; an empty range moves to the next row's start.
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // Two bytes past a row's start lies inside that row, away from its boundaries.
        const DWORD inRow = windowOffset(starts[i] + 2);
        const auto inside = selected(inRow, inRow);
        ASSERT_EQ(inside->ExpandToEnclosingUnit(TextUnit_Line), S_OK);
        EXPECT_EQ(textOf(inside.Get()), units(rows[i])) << "row " << i;
        const auto caret = selected(inRow, inRow);
        ASSERT_EQ(caret->Move(TextUnit_Line, 1, &moved), S_OK);
        const DWORD next =
            i + 1 < starts.size() ? windowOffset(starts[i + 1]) : DWORD(wrappedLine.size() + 2);
        EXPECT_EQ(offsetsOf(caret.Get()), std::make_pair(next, next)) << "row " << i;
    }
}

TEST_F(EditAutomationTest, TheSelectionIsOneRangeFromItsStartToItsEnd)
{
    // Offsets: "ett" 0-2, a space at 3, "tv" 4-5, the byte 0xE5 at 6, CR LF 7-8, and "tre" 9-11,
    // for 12 in all.
    setText("ett tv\xE5\r\ntre");
    const struct {
        DWORD anchor;
        DWORD caret;
        std::string text;
    } cases[] = {{2, 5, "t t"}, {5, 2, "t t"}, {4, 4, ""}, {0, 12, "ett tv\xE5\r\ntre"}};
    for (const auto& c : cases) {
        const auto range = selected(c.anchor, c.caret);
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(textOf(range.Get()), units(c.text)) << c.anchor << "-" << c.caret;
        int order = 0;
        ASSERT_EQ(range->CompareEndpoints(TextPatternRangeEndpoint_Start, document().Get(),
                                          TextPatternRangeEndpoint_Start, &order),
                  S_OK);
        // The selection's start is its lower end whichever way it was made: 1 if it lies after the
        // document's start, 0 if it is at it.
        EXPECT_EQ(order, std::min(c.anchor, c.caret) > 0 ? 1 : 0);
    }
    // Selecting a range makes it the selection; a second one cannot be added.
    auto word = selected(0, 0);
    // The word at 0 with its trailing space, "ett ", is [0, 4).
    word->ExpandToEnclosingUnit(TextUnit_Word);
    ASSERT_EQ(word->Select(), S_OK);
    EXPECT_EQ(selection(), std::make_pair(DWORD(0), DWORD(4)));
    // Only one selection is supported, so adding a range is an invalid operation.
    EXPECT_EQ(word->AddToSelection(), HRESULT(UIA_E_INVALIDOPERATION));
    BOOL same = FALSE;
    // Compare is true for two ranges with the same ends, here [0, 4) made two different ways.
    ASSERT_EQ(selected(0, 4)->Compare(word.Get(), &same), S_OK);
    EXPECT_TRUE(same);
}

// The Text pattern's second interface: the caret as an empty range at it, whichever end of the
// selection it is, active while the edit area has the focus; no annotations.
TEST_F(EditAutomationTest, TheCaretIsARangeOfItsOwnActiveWhileTheEditAreaHasTheFocus)
{
    setText("ett tv\xE5\r\ntre");
    ComPtr<IUnknown> pattern;
    ASSERT_EQ(element->GetPatternProvider(UIA_TextPattern2Id, &pattern), S_OK);
    ComPtr<ITextProvider2> second;
    ASSERT_EQ(pattern.As(&second), S_OK);
    ComPtr<ITextProvider> first;
    // Both interfaces must be reachable from either one.
    EXPECT_EQ(second.As(&first), S_OK) << "the second interface is the first one's too";
    ComPtr<ITextProvider2> fromFirst;
    EXPECT_EQ(text.As(&fromFirst), S_OK);
    const struct {
        DWORD anchor;
        DWORD caret;
    } cases[] = {{2, 5}, {5, 2}, {9, 9}, {0, 12}};
    for (const auto& c : cases) {
        ::SendMessageW(edit->handle(), EM_SETSEL, c.anchor, LPARAM(c.caret));
        BOOL active = FALSE;
        ComPtr<ITextRangeProvider> caret;
        ASSERT_EQ(second->GetCaretRange(&active, &caret), S_OK);
        EXPECT_TRUE(active);
        EXPECT_EQ(textOf(caret.Get()), L"");
        ComPtr<ITextRangeProvider> atCaret;
        ASSERT_EQ(caret->Clone(&atCaret), S_OK);
        ASSERT_EQ(atCaret->Select(), S_OK);
        // The caret is the second EM_SETSEL argument even where it lies below the anchor, so {5,
        // 2} gives 2.
        EXPECT_EQ(selection(), std::make_pair(DWORD(c.caret), DWORD(c.caret)))
            << c.anchor << "-" << c.caret;
    }
    ::SetFocus(host);
    BOOL active = TRUE;
    ComPtr<ITextRangeProvider> caret;
    ASSERT_EQ(second->GetCaretRange(&active, &caret), S_OK);
    EXPECT_FALSE(active) << "the focus is elsewhere";
    EXPECT_NE(caret, nullptr);
    VARIANT focused;
    ASSERT_EQ(element->GetPropertyValue(UIA_HasKeyboardFocusPropertyId, &focused), S_OK);
    EXPECT_EQ(focused.boolVal, VARIANT_FALSE);
    ComPtr<ITextRangeProvider> annotated;
    // Annotations are not provided, and the out range stays null.
    EXPECT_EQ(second->RangeFromAnnotation(element, &annotated), E_NOTIMPL);
    EXPECT_EQ(annotated, nullptr);
}

// A range is drawn where the window draws its characters: one rectangle a shown row, none for
// an empty range or for rows scrolled out of the view, until the range is scrolled into it.
TEST_F(EditAutomationTest, BoundingRectanglesAreWhereTheCharactersAreDrawn)
{
    std::string bytes = wrappedLine;
    // The 40 short lines push the last ones below the 200-pixel view.
    for (int line = 0; line < 40; ++line)
        bytes += "\r\nline " + std::to_string(line);
    setText(bytes);
    const std::vector<ByteOffset> starts = edit->rows().rowStartsOfLine(LineNumber{0});
    ASSERT_GE(starts.size(), 2u);
    // This range straddles the first row break (3 bytes before it, 4 after), so it is drawn as two
    // rectangles.
    const ByteOffset from = starts[1] - 3;
    const ByteOffset to = starts[1] + 4;
    const std::vector<RECT> rectangles =
        rectanglesOf(selected(windowOffset(from), windowOffset(to)).Get());
    ASSERT_EQ(rectangles.size(), 2u);
    const RECT expected[] = {drawnOnScreen(from, starts[1]), drawnOnScreen(starts[1], to)};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(rectangles[i].left, expected[i].left) << i;
        EXPECT_EQ(rectangles[i].top, expected[i].top) << i;
        EXPECT_EQ(rectangles[i].right, expected[i].right) << i;
        EXPECT_EQ(rectangles[i].bottom, expected[i].bottom) << i;
    }
    EXPECT_GT(rectangles[1].top, rectangles[0].top);
    EXPECT_TRUE(rectanglesOf(selected(windowOffset(from), windowOffset(from)).Get()).empty())
        << "an empty range";

    const ByteOffset last(bytes.size() - 7);
    const auto below = selected(windowOffset(last), windowOffset(last + 4));
    EXPECT_TRUE(rectanglesOf(below.Get()).empty()) << "not shown";
    // TRUE aligns the range to the top of the view, which the check on firstShownRow confirms.
    ASSERT_EQ(below->ScrollIntoView(TRUE), S_OK);
    const std::vector<RECT> shown = rectanglesOf(below.Get());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].top, drawnOnScreen(last, last + 4).top);
    EXPECT_EQ(edit->rows().firstShownRow(), edit->rows().rowOf(last)) << "at the top";

    // A point where a character is drawn is a range at that character.
    const RECT character = drawnOnScreen(last + 2, last + 3);
    ComPtr<ITextRangeProvider> at;
    // A point 1 and 2 pixels inside the drawn character gives an empty range at that character.
    ASSERT_EQ(text->RangeFromPoint(UiaPoint{character.left + 1.0, character.top + 2.0}, &at), S_OK);
    EXPECT_EQ(offsetsOf(at.Get()), std::make_pair(windowOffset(last + 2), windowOffset(last + 2)));
}

TEST_F(EditAutomationTest, TheValueIsTheTextAndSettingItReplacesTheTextAsOneStep)
{
    ComPtr<IUnknown> pattern;
    ASSERT_EQ(element->GetPatternProvider(UIA_ValuePatternId, &pattern), S_OK);
    ComPtr<IValueProvider> value;
    ASSERT_EQ(pattern.As(&value), S_OK);
    // The length 6 keeps the embedded NUL that a plain literal would cut off.
    setText(std::string("a\0b\r\n\xE5", 6));
    BSTR read = nullptr;
    ASSERT_EQ(value->get_Value(&read), S_OK);
    EXPECT_EQ(std::wstring(read, ::SysStringLen(read)), units(std::string("a\0b\r\n\xE5", 6)));
    ::SysFreeString(read);
    BOOL readOnly = TRUE;
    EXPECT_EQ(value->get_IsReadOnly(&readOnly), S_OK);
    EXPECT_FALSE(readOnly);

    ASSERT_EQ(value->SetValue(L"ny\ntext \u4E2D"), S_OK);
    // The LF becomes CR LF and U+4E2D becomes '?', as typed input would. The whole replacement is
    // one undo step.
    EXPECT_EQ(edit->editor().text().str(), "ny\r\ntext ?") << "through the input rule";
    ASSERT_TRUE(edit->editor().canUndo());
    edit->editor().undo();
    EXPECT_EQ(edit->editor().text().str(), std::string("a\0b\r\n\xE5", 6));

    // A huge text's value is its first megabyte.
    setText(std::string((1 << 20) + 100, 'x'));
    ASSERT_EQ(value->get_Value(&read), S_OK);
    EXPECT_EQ(::SysStringLen(read), 1u << 20);
    ::SysFreeString(read);
}

TEST_F(EditAutomationTest, FindTextSearchesWithinTheRangeEitherWay)
{
    // Offsets: "Abc" 0-2, "abc" 4-6, "ABC" 8-10, CR LF 11-12, "abc" 13-15, and the end at 16.
    setText("Abc abc ABC\r\nabc");
    const struct {
        const wchar_t* needle;
        BOOL backward;
        BOOL ignoreCase;
        std::pair<DWORD, DWORD> within;
        std::optional<std::pair<DWORD, DWORD>> found;
    } cases[] = {
        {L"abc", FALSE, FALSE, {0, 16}, std::make_pair(4, 7)},
        {L"abc", FALSE, TRUE, {0, 16}, std::make_pair(0, 3)},
        {L"abc", TRUE, FALSE, {0, 16}, std::make_pair(13, 16)},
        {L"abc", TRUE, TRUE, {0, 12}, std::make_pair(8, 11)},
        {L"abc", FALSE, FALSE, {5, 15}, std::nullopt}, // only whole in the range
        {L"c\r\na", FALSE, TRUE, {0, 16}, std::make_pair(10, 14)},
        {L"\u4E2D", FALSE, FALSE, {0, 16}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "backward " << c.backward << " ignoring case " << c.ignoreCase << " within "
                     << c.within.first << "-" << c.within.second);
        BSTR needle = ::SysAllocString(c.needle);
        ComPtr<ITextRangeProvider> found;
        ASSERT_EQ(selected(c.within.first, c.within.second)
                      ->FindText(needle, c.backward, c.ignoreCase, &found),
                  S_OK);
        ::SysFreeString(needle);
        // A search that finds nothing still succeeds, with a null range.
        ASSERT_EQ(found != nullptr, c.found.has_value());
        if (found) {
            EXPECT_EQ(offsetsOf(found.Get()), *c.found);
        }
    }
}

TEST_F(EditAutomationTest, OnlyTheAttributesOfAPlainTextAreTold)
{
    setText("abc");
    VARIANT value;
    ASSERT_EQ(document()->GetAttributeValue(UIA_IsReadOnlyAttributeId, &value), S_OK);
    EXPECT_EQ(value.vt, VT_BOOL);
    EXPECT_EQ(value.boolVal, VARIANT_FALSE);
    ASSERT_EQ(document()->GetAttributeValue(UIA_FontNameAttributeId, &value), S_OK);
    ASSERT_EQ(value.vt, VT_BSTR);
    LOGFONTW face{};
    ::GetObjectW(font, sizeof face, &face);
    EXPECT_EQ(std::wstring(value.bstrVal), face.lfFaceName);
    ::VariantClear(&value);

    // An attribute a plain text has no value for. It is answered with the core's reserved
    // not-supported object, compared by identity.
    constexpr TEXTATTRIBUTEID fontWeight = 40007;
    ASSERT_EQ(document()->GetAttributeValue(fontWeight, &value), S_OK);
    ComPtr<IUnknown> notSupported;
    ASSERT_EQ(skrivia::win32::automationApi()->reservedNotSupportedValue(&notSupported), S_OK);
    EXPECT_EQ(value.vt, VT_UNKNOWN);
    EXPECT_EQ(value.punkVal, notSupported.Get());
    ::VariantClear(&value);
}

// A tool may keep a range after the window is gone; it is told so, and nothing breaks.
TEST_F(EditAutomationTest, ARangeKeptAfterTheWindowIsGoneAnswersThatItIsNotAvailable)
{
    setText("abc");
    const auto range = document();
    // The extra reference keeps the element alive after the window that owned it is destroyed.
    ComPtr<IRawElementProviderSimple> kept(element);
    edit.reset();
    BSTR none = nullptr;
    EXPECT_EQ(range->GetText(-1, &none), HRESULT(UIA_E_ELEMENTNOTAVAILABLE));
    int moved = 0;
    EXPECT_EQ(range->Move(TextUnit_Word, 1, &moved), HRESULT(UIA_E_ELEMENTNOTAVAILABLE));
    VARIANT value;
    EXPECT_EQ(kept->GetPropertyValue(UIA_NamePropertyId, &value),
              HRESULT(UIA_E_ELEMENTNOTAVAILABLE));
}

// What the window tells the tools after each command, heard through stand-ins for the system's
// functions: an edit changes the text and the selection, a selection alone the selection, a
// scroll nothing; and nothing at all while no tool listens.
std::vector<EVENTID> heard;
// Global so the plain function pointers below can reach them. Set back to true once done.
bool listening = true;

HRESULT WINAPI hear(IRawElementProviderSimple*, EVENTID event)
{
    heard.push_back(event);
    return S_OK;
}

BOOL WINAPI anyoneListening()
{
    return listening;
}

class EditAutomationEventsTest : public EditAutomationTest {
protected:
    EditAutomationEventsTest()
    {
        // Events and the listening check go to these functions instead of the system core.
        api.raiseAutomationEvent = &hear;
        api.clientsAreListening = &anyoneListening;
        api.returnRawElementProvider = [](HWND, WPARAM, LPARAM, IRawElementProviderSimple*) {
            return LRESULT(0);
        };
        // Replacing edit destroys the base fixture's window. This one is created with api attached
        // through useApi.
        edit = std::make_unique<EditWindow>(host, 102);
        ::MoveWindow(edit->handle(), 0, 0, 300, 200, TRUE);
        edit->automation().useApi(&api);
        element = edit->automation().element();
        // The Text pattern taken in the base constructor came from the destroyed window.
        text.Reset(); // the first window's
        ::SetFocus(edit->handle());
    }

    skrivia::win32::AutomationApi api;
};

TEST_F(EditAutomationEventsTest, ToolsHearOfEachChangeAfterTheCommandThatMadeIt)
{
    constexpr EVENTID textChanged = UIA_Text_TextChangedEventId;
    constexpr EVENTID selectionChanged = UIA_Text_TextSelectionChangedEventId;
    std::string many;
    for (int line = 0; line < 60; ++line)
        many += "line\r\n";
    const struct {
        const char* what;
        std::function<void()> command;
        std::vector<EVENTID> told;
    } cases[] = {
        {"typing",
         [&] { ::SendMessageW(edit->handle(), WM_CHAR, L'x', 1); },
         {textChanged, selectionChanged}},
        {"a selection",
         [&] { ::SendMessageW(edit->handle(), EM_SETSEL, 0, 1); },
         {selectionChanged}},
        {"the same selection", [&] { ::SendMessageW(edit->handle(), EM_SETSEL, 0, 1); }, {}},
        {"a replaced selection",
         [&] { ::SendMessageW(edit->handle(), EM_REPLACESEL, 0, LPARAM(L"yz")); },
         {textChanged, selectionChanged}},
        {"a key that moves the caret",
         [&] { ::SendMessageW(edit->handle(), WM_KEYDOWN, VK_LEFT, 1); },
         {selectionChanged}},
        {"a new text",
         [&] { ::SendMessageW(edit->handle(), WM_SETTEXT, 0, LPARAM(L"new")); },
         {textChanged, selectionChanged}},
        {"a scroll",
         [&] {
             // Filling the text raises events of its own, so they are cleared before the wheel
             // scroll.
             setText(many);
             heard.clear();
             ::SendMessageW(edit->handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
         },
         {}},
    };
    for (const auto& c : cases) {
        // Each command is checked only against the events it raised itself.
        heard.clear();
        c.command();
        EXPECT_EQ(heard, c.told) << c.what;
    }
    // With no listeners the window raises nothing, not even for typing.
    listening = false;
    heard.clear();
    ::SendMessageW(edit->handle(), WM_CHAR, L'x', 1);
    EXPECT_TRUE(heard.empty()) << "nobody listens";
    listening = true;
}

} // namespace
