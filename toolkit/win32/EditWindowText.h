#pragma once
// The document's bytes as the edit window gives them to other programs (WM_GETTEXT) and to
// the clipboard: each byte one UTF-16 unit, a CR LF two, so that an offset means the same on
// both sides. A NUL, which ends a string there, is given as the mark it is shown by.
#include "text/CodePage.h"

#include <string>
#include <string_view>

namespace skrivia::win32 {

inline constexpr wchar_t nulMark = L'\u2400'; // SYMBOL FOR NULL

// A byte as other programs read it from the window and the clipboard: its code page
// character, NUL as its mark.
inline wchar_t windowCharacterOf(unsigned char byte)
{
    return byte == 0 ? nulMark : wchar_t(text::cp1252::toUnicode(byte));
}
std::wstring windowTextFromBytes(std::string_view bytes);

} // namespace skrivia::win32
