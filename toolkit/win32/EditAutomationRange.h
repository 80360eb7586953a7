#pragma once
// A range of the edit window's text for UI Automation: two byte offsets, start <= end, moved and
// expanded by the edit core's reading units, read from the buffer where the bytes lie. The
// text may change under a range a tool keeps; each call takes the range as it fits the text
// then.
#include "EditAutomationCom.h"
#include "edit/ReadingUnits.h"

namespace skrivia::edit {
class Document;
} // namespace skrivia::edit

namespace skrivia::win32 {

using edit::TextSpan;
using edit::TextUnits;

class EditElement;
class EditWindow;

class EditTextRange final : public ComObject<ITextRangeProvider> {
public:
    EditTextRange(ComPtr<EditElement> element, TextSpan span)
        : element_(std::move(element)), span_(span)
    {
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;

    HRESULT STDMETHODCALLTYPE Clone(ITextRangeProvider** clone) override;
    HRESULT STDMETHODCALLTYPE Compare(ITextRangeProvider* range, BOOL* same) override;
    HRESULT STDMETHODCALLTYPE CompareEndpoints(enum TextPatternRangeEndpoint endpoint,
                                               ITextRangeProvider* target,
                                               enum TextPatternRangeEndpoint targetEndpoint,
                                               int* order) override;
    HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(enum TextUnit unit) override;
    HRESULT STDMETHODCALLTYPE FindAttribute(TEXTATTRIBUTEID attribute, VARIANT value, BOOL backward,
                                            ITextRangeProvider** found) override;
    HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignoreCase,
                                       ITextRangeProvider** found) override;
    HRESULT STDMETHODCALLTYPE GetAttributeValue(TEXTATTRIBUTEID attribute, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** rectangles) override;
    HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple** element) override;
    HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR* text) override;
    HRESULT STDMETHODCALLTYPE Move(enum TextUnit unit, int count, int* moved) override;
    HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(enum TextPatternRangeEndpoint endpoint,
                                                 enum TextUnit unit, int count,
                                                 int* moved) override;
    HRESULT STDMETHODCALLTYPE
    MoveEndpointByRange(enum TextPatternRangeEndpoint endpoint, ITextRangeProvider* target,
                        enum TextPatternRangeEndpoint targetEndpoint) override;
    HRESULT STDMETHODCALLTYPE Select() override;
    HRESULT STDMETHODCALLTYPE AddToSelection() override;
    HRESULT STDMETHODCALLTYPE RemoveFromSelection() override;
    HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL alignToTop) override;
    HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** children) override;

private:
    // The other range as one of ours over the same element, or nullptr.
    EditTextRange* ours(ITextRangeProvider* range) const;
    // The range as it fits the text now, kept so.
    TextSpan& fitted(const edit::Document& document);
    static edit::ByteOffset endpointOf(const TextSpan& span, TextPatternRangeEndpoint endpoint);
    // Puts endpoint at offset; the other one follows where the two would cross.
    void setEndpoint(TextPatternRangeEndpoint endpoint, edit::ByteOffset offset);
    TextUnits unitsOf(EditWindow& window, TextUnit unit);

    ComPtr<EditElement> element_;
    TextSpan span_;
};

} // namespace skrivia::win32
