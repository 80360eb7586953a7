#pragma once
// The document's bytes as the system's edit control holds them, and back. Each byte is one
// UTF-16 unit there, a CR LF two, so an offset means the same on both sides. A NUL, which the
// control cannot hold, is held as the mark it is shown by; nothing typed or pasted can be that
// mark, since it lies outside the code page.
#include <string>
#include <string_view>

namespace skrivia::win32 {

inline constexpr wchar_t nulMark = L'\u2400'; // SYMBOL FOR NULL

std::wstring controlTextFromBytes(std::string_view bytes);
std::string bytesFromControlText(std::wstring_view units);

// What typing or a paste puts into the control: a CR LF, lone CR or lone LF as CR LF, and each
// character the code page cannot hold, a surrogate pair and the NUL mark among them, as "?".
std::wstring controlTextFromInput(std::wstring_view input);

} // namespace skrivia::win32
