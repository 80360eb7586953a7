#pragma once
// What the edit window's UI Automation objects share: COM's reference count and interface
// lookup, the one guarded entry that every call from a tool passes, and the arrays and strings
// the answers are carried in.
#include "EditAutomationInterfaces.h"

#include <wrl/client.h>

#include <atomic>
#include <initializer_list>
#include <new>
#include <string_view>
#include <tuple>
#include <utility>

namespace skrivia::win32 {

using Microsoft::WRL::ComPtr;

// A COM object of ours, answering for IUnknown and the interfaces it lists; made with one
// reference, which make() gives its first owner.
template <typename... Interfaces> class ComObject : public Interfaces... {
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (iid == __uuidof(IUnknown))
            *out = static_cast<IUnknown*>(static_cast<First*>(this));
        else
            (void)((iid == __uuidof(Interfaces) && (*out = static_cast<Interfaces*>(this))) || ...);
        if (!*out)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

protected:
    virtual ~ComObject() = default;

private:
    using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
    std::atomic<ULONG> references_{1};
};

template <typename Object, typename... Arguments> ComPtr<Object> make(Arguments&&... arguments)
{
    ComPtr<Object> object;
    object.Attach(new Object(std::forward<Arguments>(arguments)...));
    return object;
}

// A tool's call answered with a result code: what the answer could not have (memory) becomes
// one, and no exception reaches the system's code.
template <typename Answer> HRESULT answered(Answer&& answer) noexcept
{
    try {
        return answer();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

// A SAFEARRAY of these objects, each with a reference of its own; raises std::bad_alloc.
SAFEARRAY* arrayOf(std::initializer_list<IUnknown*> objects);
// A SAFEARRAY of doubles, as bounding rectangles are given; raises std::bad_alloc.
SAFEARRAY* arrayOf(const double* values, std::size_t count);
// A BSTR of these UTF-16 units; raises std::bad_alloc.
BSTR stringOf(std::wstring_view units);

} // namespace skrivia::win32
