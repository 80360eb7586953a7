#include "CodePageText.h"

#include "text/CodePage.h"
#include "text/Utf16.h"

using skrivia::text::utf16FromUtf8;

std::string codePageFromUtf8(std::string_view utf8)
{
    return skrivia::text::cp1252::encodeReplacing(utf16FromUtf8(utf8));
}

std::optional<std::string> exactCodePageFromUtf8(std::string_view utf8)
{
    return skrivia::text::cp1252::encode(utf16FromUtf8(utf8));
}

std::string utf8FromCodePage(std::string_view bytes)
{
    return skrivia::text::utf8FromUtf16(skrivia::text::cp1252::decode(bytes));
}
