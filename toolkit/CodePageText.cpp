#include "CodePageText.h"

#include "text/CodePage.h"

#include <utility>

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

// The number of bytes a sequence starting with this lead byte has, 0 for a byte that cannot
// lead one.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The range the byte after a lead byte must lie in: narrower than 80..BF after the leads whose
// sequences could otherwise be overlong, a surrogate, or beyond U+10FFFF.
std::pair<unsigned char, unsigned char> secondByteRange(unsigned char lead)
{
    switch (lead) {
    case 0xE0: return {0xA0, 0xBF};
    case 0xED: return {0x80, 0x9F};
    case 0xF0: return {0x90, 0xBF};
    case 0xF4: return {0x80, 0x8F};
    default: return {0x80, 0xBF};
    }
}

// One character from the front of the text, taken off it. A byte that does not begin a whole,
// well-formed sequence is one replacement character, and reading goes on after it.
char32_t takeCharacter(std::string_view& text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    const int length = sequenceLength(lead);
    bool wellFormed = length > 0 && std::size_t(length) <= text.size();
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; wellFormed && i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[std::size_t(i)]);
        const auto [low, high] = i == 1 ? secondByteRange(lead) : std::pair<unsigned char, unsigned char>{0x80, 0xBF};
        wellFormed = next >= low && next <= high;
        c = (c << 6) | (next & 0x3F);
    }
    if (!wellFormed) {
        text.remove_prefix(1);
        return replacementCharacter;
    }
    text.remove_prefix(std::size_t(length));
    return c;
}

std::u16string utf16FromUtf8(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const char32_t c = takeCharacter(utf8);
        if (c < 0x10000) {
            out += char16_t(c);
        } else {
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

void appendUtf8(std::string& out, char16_t unit)
{
    if (unit < 0x80) {
        out += char(unit);
    } else if (unit < 0x800) {
        out += char(0xC0 | (unit >> 6));
        out += char(0x80 | (unit & 0x3F));
    } else {
        out += char(0xE0 | (unit >> 12));
        out += char(0x80 | ((unit >> 6) & 0x3F));
        out += char(0x80 | (unit & 0x3F));
    }
}

} // namespace

std::string codePageFromUtf8(std::string_view utf8)
{
    return skrivia::text::cp1252::encodeReplacing(utf16FromUtf8(utf8));
}

std::optional<std::string> exactCodePageFromUtf8(std::string_view utf8)
{
    return skrivia::text::cp1252::encode(utf16FromUtf8(utf8));
}

// Every character of the code page lies in the Basic Multilingual Plane and none is a surrogate.
std::string utf8FromCodePage(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char byte : bytes)
        appendUtf8(out, skrivia::text::cp1252::toUnicode(static_cast<unsigned char>(byte)));
    return out;
}
