#pragma once
// The bridge between the document's bytes and the characters of the world around the edit
// area: what the keyboard, the clipboard, a drop or an input method gives, and what the screen
// shows for each byte.
#include <QString>
#include <QStringView>

#include "edit/TextView.h"

#include <cstddef>

#include <string>
#include <string_view>

namespace memo_text {

// What typed, pasted or dropped text puts in the document: its Windows-1252 bytes, every line
// break (CR LF, a lone CR or LF, a line or paragraph separator) as CR LF, and every character
// the code page cannot hold as one "?". U+2400, which the screen shows for NUL, is such a
// character: the mark is only drawn, never a character of the text.
std::string bytesFromInput(QStringView text);

// The bytes as text for the clipboard and a drag: CR LF as the desktop's "\n", every other
// byte as the code page's character, NUL as U+0000.
QString textForClipboard(std::string_view bytes);
QString textForClipboard(skrivia::edit::TextView bytes);
// The memory the clipboard takes for the bytes: that text, two bytes a character, and the
// UTF-8 the toolkit makes of it for a program that asks for it.
std::size_t clipboardMemory(skrivia::edit::TextView bytes);

// The bytes as an assistive tool reads them: CR LF as "\n", TAB as "\t", and every other byte
// as the character drawn for it, so that a NUL is a mark the tool can speak, not the end of
// its string.
QString textForReader(std::string_view bytes);

// text/ShownBytes.h's marks and characters, as Qt takes them.
bool drawnAsMark(unsigned char byte);
QString markLabel(unsigned char byte); // "00", "0D", "81"
QChar drawnCharacter(unsigned char byte);
QChar shownCharacter(unsigned char byte);

} // namespace memo_text
