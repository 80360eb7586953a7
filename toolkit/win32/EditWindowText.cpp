/*
 * Turns the document's bytes into a wide string, one UTF-16 unit per byte, so offsets match on
 * both sides.
 */
#include "EditWindowText.h"

namespace skrivia::win32 {

std::wstring windowTextFromBytes(std::string_view bytes)
{
    std::wstring units(bytes.size(), L'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        units[i] = windowCharacterOf(static_cast<unsigned char>(bytes[i]));
    return units;
}

} // namespace skrivia::win32
