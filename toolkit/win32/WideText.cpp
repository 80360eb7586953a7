#include "WideText.h"

#include "text/CodePage.h"

#include <windows.h>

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
    if (utf8.empty())
        return {};
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring units(std::size_t(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), units.data(), length);
    return units;
}

std::string utf8FromWide(std::wstring_view units)
{
    if (units.empty())
        return {};
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, units.data(), int(units.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(std::size_t(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, units.data(), int(units.size()), utf8.data(), length, nullptr, nullptr);
    return utf8;
}

} // namespace skrivia::win32
