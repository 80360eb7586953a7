#include "WideText.h"

#include "text/CodePage.h"
#include "text/Utf16.h"

namespace skrivia::win32 {
namespace {

// wchar_t is a UTF-16 unit on Windows, so the two strings share their layout.
std::u16string_view asUtf16(std::wstring_view units)
{
    return {reinterpret_cast<const char16_t*>(units.data()), units.size()};
}

} // namespace

std::wstring wideFromCodePage(std::string_view bytes)
{
    std::wstring units(bytes.size(), L'\0');
    text::cp1252::decode(bytes, reinterpret_cast<char16_t*>(units.data()));
    return units;
}

std::string codePageFromWide(std::wstring_view units)
{
    return text::cp1252::encodeReplacing(asUtf16(units));
}

// Ill-formed UTF-8 comes out with the replacement character in its place.
std::wstring wideFromUtf8(std::string_view utf8)
{
    const std::u16string units = text::utf16FromUtf8(utf8);
    return std::wstring(units.begin(), units.end());
}

std::string utf8FromWide(std::wstring_view units)
{
    return text::utf8FromUtf16(asUtf16(units));
}

} // namespace skrivia::win32
