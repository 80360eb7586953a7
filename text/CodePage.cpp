/*
 * Converts between Windows-1252 bytes and UTF-16 code units. One 32-entry table holds the units
 * for 0x80..0x9F, and every other byte equals its unit. decode gives exactly one unit per byte.
 * encode gives nothing at the first unit the table cannot hold, and encodeReplacing writes a
 * replacement byte there instead.
 */
#include "CodePage.h"

#include "Utf16.h"

#include <array>
#include <cstddef>

namespace skrivia::text::cp1252 {
namespace {

// 0x80..0x9F; the rest of the code page is the identity with Latin-1.
constexpr std::array<char16_t, 32> high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98
};

} // namespace

char16_t toUnicode(unsigned char byte)
{
    // For example, byte 0x80 gives high[0], 0x20AC, and byte 0x41 gives 0x41 unchanged.
    return byte >= 0x80 && byte <= 0x9F ? high[byte - 0x80] : char16_t{byte};
}

std::optional<unsigned char> fromUnicode(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<unsigned char>(unit);
    // Units outside the identity ranges are found by a linear search of the 32 entries. For
    // example, 0x20AC is found at i 0 and gives byte 0x80.
    for (std::size_t i = 0; i < high.size(); ++i) {
        if (high[i] == unit)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

void decode(std::string_view bytes, char16_t* out)
{
    for (const char c : bytes)
        *out++ = toUnicode(static_cast<unsigned char>(c));
}

std::u16string decode(std::string_view bytes)
{
    // Sized up front, because every byte decodes to exactly one unit.
    std::u16string units(bytes.size(), u'\0');
    decode(bytes, units.data());
    return units;
}

std::optional<std::string> encode(std::u16string_view units)
{
    std::string bytes;
    bytes.reserve(units.size());
    for (const char16_t u : units) {
        const auto byte = fromUnicode(u);
        // A single unmappable unit fails the whole encode, and no partial string is given.
        if (!byte)
            return std::nullopt;
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

std::string encodeReplacing(std::u16string_view units, char replacement)
{
    std::string bytes;
    bytes.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (const auto byte = fromUnicode(units[i])) {
            bytes.push_back(static_cast<char>(*byte));
            continue;
        }
        // The low half of a pair is skipped, so the pair gets one replacement byte. A lone
        // surrogate also gets one.
        if (isHighSurrogate(units[i]) && i + 1 < units.size() && isLowSurrogate(units[i + 1]))
            ++i;
        bytes.push_back(replacement);
    }
    return bytes;
}

} // namespace skrivia::text::cp1252
