/*
 * Builds the SAFEARRAYs and BSTRs that automation answers carry. Each allocation failure becomes
 * std::bad_alloc, which answered() turns into E_OUTOFMEMORY.
 */
#include "EditAutomationCom.h"

#include <cstring>

namespace skrivia::win32 {

SAFEARRAY* arrayOf(std::initializer_list<IUnknown*> objects)
{
    SAFEARRAY* array = ::SafeArrayCreateVector(VT_UNKNOWN, 0, ULONG(objects.size()));
    if (!array)
        throw std::bad_alloc();
    LONG index = 0;
    for (IUnknown* object : objects) {
        // The array keeps a reference of its own to each element.
        if (FAILED(::SafeArrayPutElement(array, &index, object))) {
            ::SafeArrayDestroy(array);
            // Destroying the array releases the references already put into it.
            throw std::bad_alloc();
        }
        ++index;
    }
    return array;
}

SAFEARRAY* arrayOf(const double* values, std::size_t count)
{
    SAFEARRAY* array = ::SafeArrayCreateVector(VT_R8, 0, ULONG(count));
    if (!array)
        throw std::bad_alloc();
    // With zero count the empty vector is still made, so an answer with no rectangles is an empty
    // array, not null.
    if (count > 0) {
        void* data = nullptr;
        ::SafeArrayAccessData(array, &data);
        std::memcpy(data, values, count * sizeof(double));
        ::SafeArrayUnaccessData(array);
    }
    return array;
}

BSTR stringOf(std::wstring_view units)
{
    // Length-counted, so an empty view still gives an allocated zero-length string.
    BSTR string = ::SysAllocStringLen(units.data(), UINT(units.size()));
    if (!string)
        throw std::bad_alloc();
    return string;
}

} // namespace skrivia::win32
