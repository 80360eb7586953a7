#pragma once
// What typed, pasted or dropped text puts in the document, on every platform: its Windows-1252
// bytes, every line break (CR LF, a lone CR or LF, a line or paragraph separator) as CR LF, and
// every character the code page cannot hold as one "?", a surrogate pair as one. What the user
// sees at once is what is saved, as in an 8-bit edit control.
#include <cstddef>
#include <string>
#include <string_view>

namespace skrivia::text {

std::string bytesFromInput(std::u16string_view text);

// Raises "Text exceeds memo capacity" when inserting this many characters into a document of
// this length would take more memory than the machine has now: the bytes, their copy in the
// undo step, and, where the buffer must grow, the old buffer beside a larger one. A large text
// is refused before it is converted, rather than left to the system to end the program.
void checkRoomToInsert(std::size_t characters, std::size_t documentLength);

// The memory an insert of bytes already converted takes into a document of documentLength
// bytes, beyond the bytes themselves: their copy in the undo record, the line starts they add
// at the most, and, where the buffer must grow, a larger buffer beside the old one.
std::size_t insertRoom(std::size_t bytes, std::size_t documentLength);

} // namespace skrivia::text
