#include "EditWindowText.h"

#include "text/CodePage.h"

namespace skrivia::win32 {

std::wstring windowTextFromBytes(std::string_view bytes)
{
    std::wstring units(bytes.size(), L'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        units[i] = byte == 0 ? nulMark : wchar_t(text::cp1252::toUnicode(byte));
    }
    return units;
}

} // namespace skrivia::win32
