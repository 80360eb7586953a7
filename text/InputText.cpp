#include "InputText.h"

#include "CodePage.h"
#include "MemoryRoom.h"
#include "Utf16.h"

#include <algorithm>

namespace skrivia::text {
namespace {

bool isBreak(char16_t unit)
{
    return unit == u'\r' || unit == u'\n' || unit == u'\u2028' || unit == u'\u2029';
}

} // namespace

std::string bytesFromInput(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (isBreak(unit)) {
            if (unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += "\r\n";
        } else if (const auto byte = cp1252::fromUnicode(unit)) {
            out.push_back(static_cast<char>(*byte));
        } else {
            if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1]))
                ++i; // one character in two units: one "?"
            out.push_back('?');
        }
    }
    return out;
}

void checkRoomToInsert(std::size_t characters, std::size_t documentLength)
{
    if (characters < weighedFrom)
        return;
    // CR LF for each break at most doubles the bytes.
    checkRoomFor(3 * characters + documentLength + std::max(2 * characters, documentLength / 4));
}

std::size_t insertRoom(std::size_t bytes, std::size_t documentLength)
{
    // The buffer grows by the larger of the insert and a quarter of its size.
    const std::size_t grownBuffer = documentLength + std::max(bytes, documentLength / 4);
    return bytes + bytes / 8 + grownBuffer;
}

} // namespace skrivia::text
