/*
 * Maps each byte to what the edit area draws, through a table built once from the code page, with
 * the C0 bytes and DEL turned into control pictures and TAB into a space; drawnCharacter also
 * draws the soft hyphen as a hyphen.
 */
#include "ShownBytes.h"

#include "CodePage.h"

#include <array>

namespace skrivia::text {
namespace {

const std::array<char16_t, 256>& shownTable()
{
    static const auto table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[std::size_t(b)] = cp1252::toUnicode(static_cast<unsigned char>(b));
        // Overrides the code-page fill above: 0x0D becomes U+240D.
        for (int b = 0; b < 0x20; ++b)
            t[std::size_t(b)] = char16_t(0x2400 + b); // the Control Pictures block, in byte order
        t[0x7F] = u'\u2421';                           // SYMBOL FOR DELETE
        t['\t'] = u' ';
        return t;
    }();
    return table;
}

} // namespace

bool drawnAsMark(unsigned char byte)
{
    switch (byte) {
    case 0x7F:
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D:
        return true;
    default:
        return byte < 0x20 && byte != '\t';
    }
}

std::string markLabel(unsigned char byte)
{
    constexpr char digits[] = "0123456789ABCDEF";
    // High nibble first: 0x8D gives "8D".
    return {digits[byte >> 4], digits[byte & 0xF]};
}

char16_t shownCharacter(unsigned char byte)
{
    return shownTable()[byte];
}

char16_t drawnCharacter(unsigned char byte)
{
    return byte == 0xAD ? u'-' : shownTable()[byte];
}

} // namespace skrivia::text
