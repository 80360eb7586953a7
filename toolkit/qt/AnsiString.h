#pragma once
// Texts between the code page the components hold and Qt's strings.
#include "text/CodePage.h"

#include <QString>

#include <string>
#include <string_view>

// A text from the platform (a date, a dialog's text) as bytes in the code page, each character
// it cannot hold as "?".
inline std::string toAnsi(const QString& text)
{
    return skrivia::text::cp1252::encodeReplacing(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
}

inline QString fromAnsi(std::string_view bytes)
{
    return QString::fromStdU16String(skrivia::text::cp1252::decode(bytes));
}
