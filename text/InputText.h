#pragma once
// What typed, pasted or dropped text puts in the document, on every platform: its Windows-1252
// bytes, every line break (CR LF, a lone CR or LF, a line or paragraph separator) as CR LF, and
// every character the code page cannot hold as one "?", a surrogate pair as one. What the user
// sees at once is what is saved, as in an 8-bit edit control.
#include <string>
#include <string_view>

namespace skrivia::text {

std::string bytesFromInput(std::u16string_view text);

} // namespace skrivia::text
