#pragma once
// The Text pattern of the edit window's element: the whole text, the selection (one; an empty
// one is the caret), the rows that are shown, and the place under a point, each as a text
// range (EditAutomationRange).
#include "EditAutomationCom.h"

namespace skrivia::win32 {

class EditElement;

class EditTextProvider final : public ComObject<ITextProvider> {
public:
    explicit EditTextProvider(ComPtr<EditElement> element) : element_(std::move(element)) {}

    HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** ranges) override;
    HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** ranges) override;
    HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple* child,
                                             ITextRangeProvider** range) override;
    HRESULT STDMETHODCALLTYPE RangeFromPoint(struct UiaPoint point,
                                             ITextRangeProvider** range) override;
    HRESULT STDMETHODCALLTYPE get_DocumentRange(ITextRangeProvider** range) override;
    HRESULT STDMETHODCALLTYPE
    get_SupportedTextSelection(enum SupportedTextSelection* kind) override;

private:
    ComPtr<EditElement> element_;
};

} // namespace skrivia::win32
