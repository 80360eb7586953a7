#pragma once
// A text from the platform (a date, a dialog's text) as document bytes in the code page, each
// character it cannot hold as "?".
#include "text/CodePage.h"

#include <QString>

#include <string>

inline std::string toAnsi(const QString& text)
{
    return skrivia::text::cp1252::encodeReplacing(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
}
