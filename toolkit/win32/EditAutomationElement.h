#pragma once
// The edit window as UI Automation sees it: an element of the Edit control type, named "Text",
// focusable and focused with its window, over the system's own provider for that window. It has
// the Text pattern (EditAutomationText) and the Value pattern: the text as a whole, which a tool
// may set as it may a text box's. Tools may hold it after the window is gone; from then on each
// call answers that the element is not available. It asks COM to bring every call to the
// window's thread, a single-threaded apartment, and answers a call that comes on any other
// thread with RPC_E_WRONG_THREAD: the edit core is read and changed on that one thread only.
#include "EditAutomationCom.h"

namespace skrivia::win32 {

class EditWindow;
struct AutomationApi;

class EditElement final : public ComObject<IRawElementProviderSimple, IValueProvider> {
public:
    // Without api there is nothing of the system's: no host provider, no reserved values.
    EditElement(EditWindow& window, const AutomationApi* api);

    void disconnect() { window_ = nullptr; }
    const AutomationApi* api() const { return api_; }

    // A call from a tool, answered on the window's thread while the window is there.
    template <typename Answer> HRESULT ask(Answer&& answer)
    {
        if (::GetCurrentThreadId() != thread_)
            return RPC_E_WRONG_THREAD;
        if (!window_)
            return HRESULT(UIA_E_ELEMENTNOTAVAILABLE);
        return answered([&] { return answer(*window_); });
    }

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(enum ProviderOptions* options) override;
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override;
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override;

    // IValueProvider
    HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) override;
    HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* readOnly) override;

private:
    EditWindow* window_;
    const AutomationApi* api_;
    DWORD thread_; // the window's
};

} // namespace skrivia::win32
