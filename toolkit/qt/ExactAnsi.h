#pragma once
// A text from the platform (what the user typed in a dialog) as document bytes in the code page,
// or nothing when the code page cannot hold one of its characters: such a text cannot occur
// in the document, so a search for it must find nothing rather than a "?".
#include "text/CodePage.h"

#include <QString>

#include <optional>
#include <string>

inline std::optional<std::string> exactAnsi(const QString& text)
{
    return skrivia::text::cp1252::encode(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
}
