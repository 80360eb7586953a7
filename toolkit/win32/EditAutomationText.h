#pragma once
// The Text pattern of the edit window's element: the whole text, the selection (one; an empty
// one is the caret), the rows that are shown, the place under a point, and (its second
// interface) the caret, each as a text range (EditAutomationRange). The text has no
// annotations.
#include "EditAutomationCom.h"

namespace skrivia::win32 {

class EditElement;

class EditTextProvider final : public ComObject<ITextProvider2> {
public:
    explicit EditTextProvider(ComPtr<EditElement> element) : element_(std::move(element)) {}

    // The first interface too, of which the second is an extension.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;

    HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** ranges) override;
    HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** ranges) override;
    HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple* child,
                                             ITextRangeProvider** range) override;
    HRESULT STDMETHODCALLTYPE RangeFromPoint(struct UiaPoint point,
                                             ITextRangeProvider** range) override;
    HRESULT STDMETHODCALLTYPE get_DocumentRange(ITextRangeProvider** range) override;
    HRESULT STDMETHODCALLTYPE
    get_SupportedTextSelection(enum SupportedTextSelection* kind) override;

    HRESULT STDMETHODCALLTYPE RangeFromAnnotation(IRawElementProviderSimple* annotation,
                                                  ITextRangeProvider** range) override;
    HRESULT STDMETHODCALLTYPE GetCaretRange(BOOL* isActive, ITextRangeProvider** range) override;

private:
    ComPtr<EditElement> element_;
};

} // namespace skrivia::win32
