/*
 * Maps document bytes to edit-control text, one UTF-16 unit per byte through cp1252 with NUL as
 * nulMark, maps that text back, and rewrites typed input into units the mapping can return to
 * bytes.
 */
#include "EditControlText.h"

#include "text/CodePage.h"
#include "text/Utf16.h"

namespace skrivia::win32 {
std::wstring controlTextFromBytes(std::string_view bytes)
{
    std::wstring units(bytes.size(), L'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Zero becomes nulMark and every other byte its code page character, so unit i always
        // stands for byte i.
        units[i] = byte == 0 ? nulMark : wchar_t(text::cp1252::toUnicode(byte));
    }
    return units;
}

std::string bytesFromControlText(std::wstring_view units)
{
    // Starts all NUL, so a skipped mark needs no write.
    std::string bytes(units.size(), '\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] == nulMark)
            continue; // stays NUL
        const auto byte = text::cp1252::fromUnicode(char16_t(units[i]));
        bytes[i] = byte ? static_cast<char>(*byte) : '?';
    }
    return bytes;
}

std::wstring controlTextFromInput(std::wstring_view input)
{
    std::wstring units;
    units.reserve(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        const wchar_t unit = input[i];
        if (unit == L'\r' || unit == L'\n') {
            // A CR followed by LF is taken as one break, so CR LF yields CR LF rather than two
            // breaks.
            if (unit == L'\r' && i + 1 < input.size() && input[i + 1] == L'\n')
                ++i;
            units += L"\r\n";
        } else if (unit != nulMark && unit != L'\0' && text::cp1252::fromUnicode(char16_t(unit))) {
            units += unit;
        } else {
            if (text::isHighSurrogate(char32_t(unit)) && i + 1 < input.size() &&
                text::isLowSurrogate(char32_t(input[i + 1])))
                ++i; // one character in two units: one "?"
            units += L'?';
        }
    }
    return units;
}

} // namespace skrivia::win32
