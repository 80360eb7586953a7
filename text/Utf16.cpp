/*
 * Converts between UTF-8 and UTF-16 through whole code points. Decoding takes one character at a
 * time off the front of a UTF-8 view, checking the lead byte's length and each continuation byte's
 * range. Encoding writes a code point as one to four UTF-8 bytes. Ill-formed input never stops
 * either conversion: it yields U+FFFD, and reading goes on.
 */
#include "Utf16.h"

#include <utility>

namespace skrivia::text {
namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

// The number of bytes a sequence starting with this lead byte has, 0 for a byte that cannot
// lead one.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // C0 and C1 are left out because they could only begin overlong two-byte forms; leads from F5
    // up would pass U+10FFFF.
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
    case 0xE0:
        return {0xA0, 0xBF};
    case 0xED:
        return {0x80, 0x9F};
    case 0xF0:
        return {0x90, 0xBF};
    case 0xF4:
        return {0x80, 0x8F};
    default:
        return {0x80, 0xBF};
    }
}

// One character from the front of the text, taken off it.
char32_t takeCharacter(std::string_view& text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    const int length = sequenceLength(lead);
    bool wellFormed = length > 0 && std::size_t(length) <= text.size();
    // Keeps only the lead's payload bits: for length 3, 0x7F >> 3 is 0x0F, so lead E2 contributes
    // 2.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; wellFormed && i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[std::size_t(i)]);
        const auto [low, high] =
            i == 1 ? secondByteRange(lead) : std::pair<unsigned char, unsigned char>{0x80, 0xBF};
        wellFormed = next >= low && next <= high;
        c = (c << 6) | (next & 0x3F);
    }
    // Only the lead byte is dropped, so the bytes after it are read again as leads: E2 82 41 gives
    // U+FFFD, U+FFFD for the stray 82, then "A".
    if (!wellFormed) {
        text.remove_prefix(1);
        return replacementCharacter;
    }
    text.remove_prefix(std::size_t(length));
    return c;
}

// The code point must be at most U+10FFFF, as both callers ensure; nothing is checked here.
void appendUtf8(std::string& out, char32_t c)
{
    const auto put = [&out](char32_t byte) { out.push_back(static_cast<char>(byte)); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

} // namespace

std::u16string utf16FromUtf8(std::string_view utf8)
{
    std::u16string out;
    // One unit per byte is always enough: every sequence of one to three bytes becomes one unit,
    // four bytes become two, and a bad byte becomes one.
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const char32_t c = takeCharacter(utf8);
        if (c < 0x10000) {
            out += char16_t(c);
        } else {
            // Above U+FFFF a pair is written: for U+1F600, c - 0x10000 is 0xF600, giving D83D then
            // DE00.
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string utf8FromUtf16(std::u16string_view units)
{
    std::string out;
    // This is only a first guess at the size: a unit can take up to three bytes, so the string may
    // grow.
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto unit = static_cast<char32_t>(units[i]);
        // A high surrogate joins the next unit only when that unit is low: D83D DE00 becomes
        // 0x10000 + (0x3D << 10) + 0x200, which is U+1F600.
        if (isHighSurrogate(unit) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            const auto low = static_cast<char32_t>(units[++i]);
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else {
            appendUtf8(out,
                       isHighSurrogate(unit) || isLowSurrogate(unit) ? replacementCharacter : unit);
        }
    }
    return out;
}

} // namespace skrivia::text
