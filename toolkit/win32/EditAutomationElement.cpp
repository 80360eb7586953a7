#include "EditAutomationElement.h"

#include "EditAutomationApi.h"
#include "EditAutomationText.h"
#include "EditWindow.h"
#include "EditWindowText.h"
#include "edit/Editor.h"

#include <algorithm>

namespace skrivia::win32 {

namespace {

// The most of the text the Value pattern gives, in bytes: a tool that reads a whole document
// this way gets its first megabyte, and reads the rest through the Text pattern, piece by piece.
constexpr std::size_t valueBytes = std::size_t(1) << 20;

void setBoolean(VARIANT* value, bool truth)
{
    value->vt = VT_BOOL;
    value->boolVal = truth ? VARIANT_TRUE : VARIANT_FALSE;
}

} // namespace

EditElement::EditElement(EditWindow& window, const AutomationApi* api)
    : window_(&window), api_(api), thread_(::GetWindowThreadProcessId(window.handle(), nullptr))
{
}

HRESULT EditElement::get_ProviderOptions(enum ProviderOptions* options)
{
    if (!options)
        return E_POINTER;
    // Not thread-safe: with COM's threading UI Automation marshals each call, ours and our
    // patterns' and ranges', to the apartment of the window's thread, which the application
    // made a single-threaded one before its first window.
    *options =
        ProviderOptions(ProviderOptions_ServerSideProvider | ProviderOptions_UseComThreading);
    return S_OK;
}

HRESULT EditElement::GetPatternProvider(PATTERNID pattern, IUnknown** provider)
{
    if (!provider)
        return E_POINTER;
    *provider = nullptr;
    return ask([&](EditWindow&) {
        if (pattern == UIA_TextPatternId || pattern == UIA_TextPattern2Id)
            *provider = make<EditTextProvider>(ComPtr<EditElement>(this)).Detach();
        else if (pattern == UIA_ValuePatternId)
            return QueryInterface(__uuidof(IValueProvider), reinterpret_cast<void**>(provider));
        return S_OK;
    });
}

HRESULT EditElement::GetPropertyValue(PROPERTYID property, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    ::VariantInit(value);
    return ask([&](EditWindow& window) {
        switch (property) {
        case UIA_ControlTypePropertyId:
            value->vt = VT_I4;
            value->lVal = UIA_EditControlTypeId;
            break;
        case UIA_NamePropertyId:
            value->bstrVal = stringOf(L"Text");
            value->vt = VT_BSTR;
            break;
        case UIA_IsKeyboardFocusablePropertyId:
            setBoolean(value, true);
            break;
        case UIA_HasKeyboardFocusPropertyId:
            setBoolean(value, ::GetFocus() == window.handle());
            break;
        default: // the rest the host's provider gives, from the window
            break;
        }
        return S_OK;
    });
}

HRESULT EditElement::get_HostRawElementProvider(IRawElementProviderSimple** host)
{
    if (!host)
        return E_POINTER;
    *host = nullptr;
    return ask([&](EditWindow& window) {
        return api_ ? api_->hostProviderFromHwnd(window.handle(), host) : S_OK;
    });
}

// As a tool's WM_SETTEXT to a text box: the whole text replaced as one undoable step, through
// the input rule, and an error the replacement raises shown in the error box. Refused while the
// window holds still for long work.
HRESULT EditElement::SetValue(LPCWSTR value)
{
    if (!value)
        return E_POINTER;
    return ask([&](EditWindow& window) {
        if (window.heldStill())
            return HRESULT(UIA_E_ELEMENTNOTENABLED);
        ::SendMessageW(window.handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value));
        return S_OK;
    });
}

HRESULT EditElement::get_Value(BSTR* value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    return ask([&](EditWindow& window) {
        const auto text = window.editor().text();
        *value = stringOf(windowTextFromBytes(
            text.copy(edit::ByteOffset(), std::min(text.end(), edit::ByteOffset(valueBytes)))));
        return S_OK;
    });
}

HRESULT EditElement::get_IsReadOnly(BOOL* readOnly)
{
    if (!readOnly)
        return E_POINTER;
    *readOnly = FALSE;
    return S_OK;
}

} // namespace skrivia::win32
