/*
 * Converts between Utf8Text and the cp1252 code page by way of UTF-16, with the shared UTF-8 codec
 * on one side and the cp1252 encoder and decoder on the other.
 */
#include "CodePageText.h"

#include "text/CodePage.h"
#include "text/Utf16.h"

using skrivia::text::utf16FromUtf8;

std::string codePageFromUtf8(const Utf8Text& text)
{
    return skrivia::text::cp1252::encodeReplacing(utf16FromUtf8(text.utf8()));
}

std::optional<std::string> exactCodePageFromUtf8(const Utf8Text& text)
{
    return skrivia::text::cp1252::encode(utf16FromUtf8(text.utf8()));
}

Utf8Text utf8FromCodePage(std::string_view bytes)
{
    return Utf8Text(skrivia::text::utf8FromUtf16(skrivia::text::cp1252::decode(bytes)));
}
