#pragma once
// Offsets in characters as an assistive tool counts them, against the document's byte offsets:
// each CR LF is one character, every other byte one. Both ways cost a lookup in the line
// index, never a walk over the text.
#include "edit/Document.h"

#include <QString>

#include <cstddef>

namespace memo_characters {

using skrivia::edit::ByteOffset;
using skrivia::edit::Document;

std::size_t characterCount(const Document& document);

// The character that holds byte; one inside a CR LF is the break's.
std::size_t characterOf(const Document& document, ByteOffset byte);

// The first byte of a character; a count beyond the text is its end.
ByteOffset byteOf(const Document& document, std::size_t character);

// The characters in [from, to), clamped to the text, as a reader reads them.
QString textBetween(const Document& document, std::size_t from, std::size_t to);

} // namespace memo_characters
