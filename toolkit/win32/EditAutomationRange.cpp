// A text range's comparisons, its text, its attributes, where it is drawn, and what it does to
// the selection and the view. Its moves are in EditAutomationRangeMoves.cpp.
#include "EditAutomationRange.h"

#include "EditAutomationApi.h"
#include "EditAutomationElement.h"
#include "EditWindow.h"
#include "EditWindowText.h"
#include "edit/Editor.h"
#include "edit/Layout.h"
#include "edit/ViewSearch.h"
#include "text/CodePage.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace skrivia::win32 {

using namespace skrivia::edit;

namespace {

// Asked for through QueryInterface, it tells a range of ours from another's.
constexpr GUID ourRange = {
    0x7187df24, 0x58e1, 0x4c38, {0x8a, 0xb1, 0xb7, 0x9b, 0x38, 0x7f, 0xcb, 0xd5}};

// The text before end, in its pieces as they lie.
TextView textBefore(TextView text, ByteOffset end)
{
    return text.slice(ByteOffset(), end);
}

std::u16string_view charactersOf(BSTR text)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(text), ::SysStringLen(text));
}

} // namespace

HRESULT EditTextRange::QueryInterface(REFIID iid, void** out)
{
    if (out && iid == ourRange) {
        *out = this;
        AddRef();
        return S_OK;
    }
    return ComObject::QueryInterface(iid, out);
}

EditTextRange* EditTextRange::ours(ITextRangeProvider* range) const
{
    EditTextRange* other = nullptr;
    if (!range || FAILED(range->QueryInterface(ourRange, reinterpret_cast<void**>(&other))))
        return nullptr;
    other->Release(); // the caller holds the range while we look at it
    return other->element_ == element_ ? other : nullptr;
}

TextSpan& EditTextRange::fitted(const Document& document)
{
    span_.start = document.clamp(span_.start);
    span_.end = std::max(span_.start, document.clamp(span_.end));
    return span_;
}

ByteOffset EditTextRange::endpointOf(const TextSpan& span, TextPatternRangeEndpoint endpoint)
{
    return endpoint == TextPatternRangeEndpoint_Start ? span.start : span.end;
}

void EditTextRange::setEndpoint(TextPatternRangeEndpoint endpoint, ByteOffset offset)
{
    if (endpoint == TextPatternRangeEndpoint_Start) {
        span_.start = offset;
        span_.end = std::max(span_.end, offset);
    } else {
        span_.end = offset;
        span_.start = std::min(span_.start, offset);
    }
}

// A format, a page and the document are the whole text: one font, and no pages.
TextUnits EditTextRange::unitsOf(EditWindow& window, TextUnit unit)
{
    const edit::ReadingUnit reading = unit == TextUnit_Character ? edit::ReadingUnit::Character
                                      : unit == TextUnit_Word    ? edit::ReadingUnit::Word
                                      : unit == TextUnit_Line    ? edit::ReadingUnit::Row
                                      : unit == TextUnit_Paragraph ? edit::ReadingUnit::Line
                                                                   : edit::ReadingUnit::Whole;
    return TextUnits(window.editor().document(), window.rows(), reading);
}

// ---- comparisons ---------------------------------------------------------------------------

HRESULT EditTextRange::Clone(ITextRangeProvider** clone)
{
    if (!clone)
        return E_POINTER;
    *clone = nullptr;
    return element_->ask([&](EditWindow&) {
        *clone = make<EditTextRange>(element_, span_).Detach();
        return S_OK;
    });
}

HRESULT EditTextRange::Compare(ITextRangeProvider* range, BOOL* same)
{
    if (!same)
        return E_POINTER;
    *same = FALSE;
    EditTextRange* other = ours(range);
    if (!other)
        return E_INVALIDARG;
    return element_->ask([&](EditWindow& window) {
        const TextSpan mine = fitted(window.editor().document());
        const TextSpan theirs = other->fitted(window.editor().document());
        *same = mine.start == theirs.start && mine.end == theirs.end;
        return S_OK;
    });
}

HRESULT EditTextRange::CompareEndpoints(enum TextPatternRangeEndpoint endpoint,
                                        ITextRangeProvider* target,
                                        enum TextPatternRangeEndpoint targetEndpoint, int* order)
{
    if (!order)
        return E_POINTER;
    *order = 0;
    EditTextRange* other = ours(target);
    if (!other)
        return E_INVALIDARG;
    return element_->ask([&](EditWindow& window) {
        const ByteOffset mine = endpointOf(fitted(window.editor().document()), endpoint);
        const ByteOffset theirs =
            endpointOf(other->fitted(window.editor().document()), targetEndpoint);
        *order = mine < theirs ? -1 : mine > theirs ? 1 : 0;
        return S_OK;
    });
}

// ---- text and attributes -------------------------------------------------------------------

HRESULT EditTextRange::GetText(int maxLength, BSTR* text)
{
    if (!text)
        return E_POINTER;
    *text = nullptr;
    if (maxLength < -1)
        return E_INVALIDARG;
    return element_->ask([&](EditWindow& window) {
        const TextSpan span = fitted(window.editor().document());
        const ByteOffset end =
            maxLength < 0 ? span.end : std::min(span.end, span.start + std::size_t(maxLength));
        *text = stringOf(windowTextFromBytes(window.editor().text().copy(span.start, end)));
        return S_OK;
    });
}

// The Find dialog's search, within the range: its bytes in place, never a copy of the text.
HRESULT EditTextRange::FindText(BSTR text, BOOL backward, BOOL ignoreCase,
                                ITextRangeProvider** found)
{
    if (!found)
        return E_POINTER;
    *found = nullptr;
    if (!text)
        return E_INVALIDARG;
    return element_->ask([&](EditWindow& window) {
        const TextSpan span = fitted(window.editor().document());
        const auto needle = text::cp1252::encode(charactersOf(text));
        if (!needle || needle->empty()) // a character the text cannot hold is nowhere in it
            return S_OK;
        const TextView within = textBefore(window.editor().text(), span.end);
        const text::CaseMode mode = ignoreCase ? text::CaseMode::Fold : text::CaseMode::Match;
        std::optional<ByteOffset> hit = findFirst(within, *needle, mode, span.start);
        for (auto later = hit; backward && later;
             later = findFirst(within, *needle, mode, *later + 1))
            hit = later;
        if (hit)
            *found = make<EditTextRange>(element_, TextSpan{*hit, *hit + needle->size()}).Detach();
        return S_OK;
    });
}

// No attribute changes anywhere in the text: there is no run of one to find.
HRESULT EditTextRange::FindAttribute(TEXTATTRIBUTEID, VARIANT, BOOL, ITextRangeProvider** found)
{
    if (!found)
        return E_POINTER;
    *found = nullptr;
    return element_->ask([](EditWindow&) { return S_OK; });
}

// One font for the whole text, which a tool may change; every other attribute is not ours.
HRESULT EditTextRange::GetAttributeValue(TEXTATTRIBUTEID attribute, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    ::VariantInit(value);
    return element_->ask([&](EditWindow& window) {
        if (attribute == UIA_IsReadOnlyAttributeId) {
            value->vt = VT_BOOL;
            value->boolVal = VARIANT_FALSE;
        } else if (attribute == UIA_FontNameAttributeId) {
            auto font = reinterpret_cast<HFONT>(::SendMessageW(window.handle(), WM_GETFONT, 0, 0));
            LOGFONTW face{};
            ::GetObjectW(font ? font : ::GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face);
            value->bstrVal = stringOf(face.lfFaceName);
            value->vt = VT_BSTR;
        } else if (const AutomationApi* api = element_->api()) {
            IUnknown* notSupported = nullptr;
            if (SUCCEEDED(api->reservedNotSupportedValue(&notSupported))) {
                value->vt = VT_UNKNOWN;
                value->punkVal = notSupported;
            }
        }
        return S_OK;
    });
}

// ---- where it is drawn ---------------------------------------------------------------------

// One rectangle for each shown row that holds some of the range's characters, in screen
// coordinates, from where the window draws them: left, top, width and height in turn.
HRESULT EditTextRange::GetBoundingRectangles(SAFEARRAY** rectangles)
{
    if (!rectangles)
        return E_POINTER;
    *rectangles = nullptr;
    return element_->ask([&](EditWindow& window) {
        const TextSpan span = fitted(window.editor().document());
        std::vector<double> sides;
        for (const RowSpan& row : window.rows().shownRows(std::size_t(window.shownRowCount()))) {
            const ByteOffset from = std::max(span.start, row.start);
            const ByteOffset to = std::min(span.end, row.end);
            if (from >= to)
                continue;
            const RECT first = window.characterRect(from);
            const RECT last = window.characterRect(to - 1);
            POINT corner{first.left, first.top};
            ::ClientToScreen(window.handle(), &corner);
            sides.insert(sides.end(),
                         {double(corner.x), double(corner.y), double(last.right - first.left),
                          double(first.bottom - first.top)});
        }
        *rectangles = arrayOf(sides.data(), sides.size());
        return S_OK;
    });
}

HRESULT EditTextRange::GetEnclosingElement(IRawElementProviderSimple** element)
{
    if (!element)
        return E_POINTER;
    *element = nullptr;
    return element_->ask([&](EditWindow&) {
        return element_->QueryInterface(__uuidof(IRawElementProviderSimple),
                                        reinterpret_cast<void**>(element));
    });
}

HRESULT EditTextRange::GetChildren(SAFEARRAY** children)
{
    if (!children)
        return E_POINTER;
    *children = nullptr;
    return element_->ask([&](EditWindow&) {
        *children = arrayOf({});
        return S_OK;
    });
}

// ---- the selection and the view ------------------------------------------------------------

// The range becomes the selection, its end the caret, and the view follows the caret; refused
// while the window holds still for long work.
HRESULT EditTextRange::Select()
{
    return element_->ask([&](EditWindow& window) {
        if (window.heldStill())
            return HRESULT(UIA_E_ELEMENTNOTENABLED);
        const TextSpan span = fitted(window.editor().document());
        window.editor().select(span.start, span.end);
        window.showCaret();
        return S_OK;
    });
}

// One selection only, as in a text box.
HRESULT EditTextRange::AddToSelection()
{
    return HRESULT(UIA_E_INVALIDOPERATION);
}

HRESULT EditTextRange::RemoveFromSelection()
{
    return HRESULT(UIA_E_INVALIDOPERATION);
}

// Its first row at the top of the view, or its end on the view's last whole row.
HRESULT EditTextRange::ScrollIntoView(BOOL alignToTop)
{
    return element_->ask([&](EditWindow& window) {
        const TextSpan span = fitted(window.editor().document());
        Layout& rows = window.rows();
        if (alignToTop)
            rows.setFirstShownRow(rows.rowOf(span.start));
        else
            rows.followCaret(span.end, std::size_t(std::max(1, window.shownRowCount() - 1)));
        window.refresh();
        return S_OK;
    });
}

} // namespace skrivia::win32
