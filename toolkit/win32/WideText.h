#pragma once
// The system's UTF-16 texts beside the toolkit's two kinds of byte text: the document's code
// page, and the UTF-8 that messages and search texts are written in.
#include <string>
#include <string_view>

namespace skrivia::win32 {

std::wstring wideFromCodePage(std::string_view bytes);
// Each character the code page cannot hold as "?".
std::string codePageFromWide(std::wstring_view units);

std::wstring wideFromUtf8(std::string_view utf8);
std::string utf8FromWide(std::wstring_view units);

} // namespace skrivia::win32
