#pragma once
// Windows-1252, the document's code page, mapped both ways for all 256 byte values. The five
// bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the code points
// of the same value, so every byte survives a decode and an encode.
#include <optional>
#include <string>
#include <string_view>

namespace skrivia::text::cp1252 {

char16_t toUnicode(unsigned char byte);

// The byte for a UTF-16 code unit, or nothing when the code page cannot hold it.
std::optional<unsigned char> fromUnicode(char16_t unit);

// Writes bytes.size() code units to out.
void decode(std::string_view bytes, char16_t* out);
std::u16string decode(std::string_view bytes);

// Nothing when any character cannot be held.
std::optional<std::string> encode(std::u16string_view units);

// Every character the code page cannot hold becomes the replacement byte, once per character:
// a surrogate pair is one character.
std::string encodeReplacing(std::u16string_view units, char replacement = '?');

} // namespace skrivia::text::cp1252
