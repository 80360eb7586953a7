/*
 * Each query asks the element for its edit window, reads the editor's selection, caret or
 * document, or the window's shown rows, and wraps the result as a new EditTextRange over the same
 * element_. A range keeps only byte offsets and the element, so it stays usable as the text
 * changes. Results go back in two ways: GetSelection and GetVisibleRanges put their range in a
 * one-element SAFEARRAY, and the others detach it as the caller's reference. Outputs are cleared
 * before the window is asked, so if a call fails before the lambda sets them, they are left null.
 */
#include "EditAutomationText.h"

#include "EditAutomationElement.h"
#include "EditAutomationRange.h"
#include "EditWindow.h"
#include "edit/Editor.h"
#include "edit/Layout.h"

#include <cmath>

namespace skrivia::win32 {

using namespace skrivia::edit;

HRESULT EditTextProvider::QueryInterface(REFIID iid, void** out)
{
    // Handled here only when out is given; any other interface, and a null out, go to the base.
    if (out && iid == __uuidof(ITextProvider)) {
        *out = static_cast<ITextProvider*>(this);
        AddRef();
        return S_OK;
    }
    return ComObject::QueryInterface(iid, out);
}

HRESULT EditTextProvider::GetSelection(SAFEARRAY** ranges)
{
    if (!ranges)
        return E_POINTER;
    *ranges = nullptr;
    return element_->ask([&](EditWindow& window) {
        // There is only one selection, so the array always holds one range; an empty selection
        // becomes an empty range at the caret.
        const Selection selected = window.editor().selection();
        const auto range =
            make<EditTextRange>(element_, TextSpan{selected.start(), selected.end()});
        *ranges = arrayOf({range.Get()});
        return S_OK;
    });
}

// The shown rows as one range, from the first one's start to the last one's end.
HRESULT EditTextProvider::GetVisibleRanges(SAFEARRAY** ranges)
{
    if (!ranges)
        return E_POINTER;
    *ranges = nullptr;
    return element_->ask([&](EditWindow& window) {
        // With no rows shown, the range is the default empty one at offset 0. For example, if rows
        // 3 to 5 are shown, the range runs from row 3's start to row 5's end, whatever lies
        // between them.
        const auto shown = window.rows().shownRows(std::size_t(window.shownRowCount()));
        const TextSpan span =
            shown.empty() ? TextSpan{} : TextSpan{shown.front().start, shown.back().end};
        const auto range = make<EditTextRange>(element_, span);
        *ranges = arrayOf({range.Get()});
        return S_OK;
    });
}

HRESULT EditTextProvider::RangeFromChild(IRawElementProviderSimple*, ITextRangeProvider** range)
{
    if (!range)
        return E_POINTER;
    *range = nullptr;
    return E_INVALIDARG; // the text has no children
}

HRESULT EditTextProvider::RangeFromPoint(struct UiaPoint point, ITextRangeProvider** range)
{
    if (!range)
        return E_POINTER;
    *range = nullptr;
    return element_->ask([&](EditWindow& window) {
        // UiaPoint is in screen coordinates as doubles, so it is rounded to the nearest pixel
        // (120.6 gives 121) and made client-relative before offsetAt.
        POINT client{LONG(std::lround(point.x)), LONG(std::lround(point.y))};
        ::ScreenToClient(window.handle(), &client);
        const ByteOffset at = window.offsetAt(client);
        *range = make<EditTextRange>(element_, TextSpan{at, at}).Detach();
        return S_OK;
    });
}

HRESULT EditTextProvider::get_DocumentRange(ITextRangeProvider** range)
{
    if (!range)
        return E_POINTER;
    *range = nullptr;
    // An empty document gives the empty range {0, 0}.
    return element_->ask([&](EditWindow& window) {
        *range = make<EditTextRange>(element_,
                                     TextSpan{ByteOffset(), window.editor().document().length()})
                     .Detach();
        return S_OK;
    });
}

HRESULT EditTextProvider::get_SupportedTextSelection(enum SupportedTextSelection* kind)
{
    if (!kind)
        return E_POINTER;
    *kind = SupportedTextSelection_Single;
    return S_OK;
}

// Where the caret is, an empty range, and whether it is active: the edit area has the focus.
HRESULT EditTextProvider::GetCaretRange(BOOL* isActive, ITextRangeProvider** range)
{
    if (!isActive || !range)
        return E_POINTER;
    *isActive = FALSE;
    *range = nullptr;
    return element_->ask([&](EditWindow& window) {
        // The caret range is built whether or not the window has focus; only isActive depends on
        // GetFocus, which looks at the calling thread's focus.
        const ByteOffset caret = window.editor().selection().caret;
        *range = make<EditTextRange>(element_, TextSpan{caret, caret}).Detach();
        *isActive = ::GetFocus() == window.handle();
        return S_OK;
    });
}

HRESULT EditTextProvider::RangeFromAnnotation(IRawElementProviderSimple*,
                                              ITextRangeProvider** range)
{
    if (!range)
        return E_POINTER;
    *range = nullptr;
    return E_NOTIMPL; // a plain text has no annotations
}

} // namespace skrivia::win32
