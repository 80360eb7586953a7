#pragma once
// The text a screen reader reads, between two of its characters (edit/ReaderCharacters.h: each
// CR LF one character), as Qt's bridge hands it on; and Qt's int offsets to those characters
// and back.
#include "edit/Document.h"
#include "edit/ReaderCharacters.h"

#include <QString>

namespace memo_characters {

using skrivia::edit::Document;
using skrivia::edit::ReaderCharacter;

// Assistive tools count in int; a text beyond that is spoken up to where int reaches.
int asInt(ReaderCharacter character);
// A negative offset is the first character.
ReaderCharacter readerCharacter(int offset);

// The characters in [from, to), clamped to the text, as a reader reads them.
QString textBetween(const Document& document, ReaderCharacter from, ReaderCharacter to);

} // namespace memo_characters
