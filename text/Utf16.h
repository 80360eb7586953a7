#pragma once
// UTF-8 and UTF-16, the two forms text takes outside the document: messages, dialog entries and
// paths are UTF-8, the platforms' strings UTF-16. One codec for both platforms.
#include <string>
#include <string_view>

namespace skrivia::text {

constexpr bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A byte that does not begin a whole, well-formed sequence becomes one U+FFFD, and reading goes
// on after it.
std::u16string utf16FromUtf8(std::string_view utf8);

// A lone surrogate, which no UTF-8 can carry, becomes U+FFFD: a message about a Windows path
// that holds one must still be possible.
std::string utf8FromUtf16(std::u16string_view units);

} // namespace skrivia::text
